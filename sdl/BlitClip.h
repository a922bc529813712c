#pragma once
// The clipping of SDL 1.2's SDL_UpperBlit, as plain arithmetic: the source
// rectangle (null: the whole picture) is clipped to the picture, moving the
// destination along, then the destination to the clip rectangle, moving the
// source along. Our prepared blits (draw/) and the browser build's own blit
// (web/platform, which stands in for SDL there) both follow it, so they
// cover exactly the pixels SDL would. It sits below both, with SDL: sdl/
// holds what the demo writes out of SDL 1.2's own behaviour.
#include <SDL.h>

#include <algorithm>

struct BlitArea {
    int sx, sy;  // first picture column and row drawn, pixels
    int dx, dy;  // where they land on the destination, pixels
    int w, h;    // size drawn, pixels; zero or less when nothing shows
};

inline BlitArea clipBlit(int pictureWidth, int pictureHeight, const SDL_Rect* source, const SDL_Rect& clip, int x,
                         int y) {
    BlitArea a{0, 0, x, y, pictureWidth, pictureHeight};
    if (source) {
        a.sx = source->x;
        a.sy = source->y;
        a.w = source->w;
        a.h = source->h;
        if (a.sx < 0) {
            a.w += a.sx;
            a.dx -= a.sx;
            a.sx = 0;
        }
        if (a.sy < 0) {
            a.h += a.sy;
            a.dy -= a.sy;
            a.sy = 0;
        }
        a.w = std::min(a.w, pictureWidth - a.sx);
        a.h = std::min(a.h, pictureHeight - a.sy);
    }
    if (a.dx < clip.x) {
        a.w -= clip.x - a.dx;
        a.sx += clip.x - a.dx;
        a.dx = clip.x;
    }
    if (a.dy < clip.y) {
        a.h -= clip.y - a.dy;
        a.sy += clip.y - a.dy;
        a.dy = clip.y;
    }
    a.w = std::min(a.w, clip.x + clip.w - a.dx);
    a.h = std::min(a.h, clip.y + clip.h - a.dy);
    return a;
}
