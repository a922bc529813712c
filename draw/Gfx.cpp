#include "draw/Gfx.h"

#include <sge.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gfx {

namespace {

// Our curves cover the demo's kind of screen: 4-byte pixels without an alpha
// channel whose memory can be written without locking. Anything else goes to SGE.
bool ownSurface(const SDL_Surface* s) {
    return s->format->BytesPerPixel == 4 && s->format->Amask == 0 && !SDL_MUSTLOCK(s);
}

Uint32* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

// Clip rectangle as half-open bounds.
struct Bounds {
    int left, top, right, bottom;  // pixels; right and bottom excluded
};
Bounds clipOf(const SDL_Surface* s) {
    const SDL_Rect& c = s->clip_rect;
    return {c.x, c.y, c.x + c.w, c.y + c.h};
}

// One pixel moved (colour - pixel) * alpha / 256 of the way toward the
// colour, rounded down, channel by channel on the format's masks; the bits
// outside the three masks become 0. This is SGE's own blend on such a
// surface, to the bit.
inline Uint32 blend(Uint32 pixel, Uint32 colour, int alpha, const SDL_PixelFormat* f) {
    Uint32 out = 0;
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    const Uint8 shifts[3] = {f->Rshift, f->Gshift, f->Bshift};
    for (int c = 0; c < 3; ++c) {
        const int d = int((pixel & masks[c]) >> shifts[c]);
        const int s = int((colour & masks[c]) >> shifts[c]);
        out |= (Uint32(d + (((s - d) * alpha) >> 8)) << shifts[c]) & masks[c];
    }
    return out;
}

// Draws the pixels of a chain of points on a cubic curve, each once.
class CurvePlotter {
public:
    CurvePlotter(SDL_Surface* s, Uint32 c, int a) : surface(s), clip(clipOf(s)), colour(c), alpha(a) {}

    void curve(const double (&x)[4], const double (&y)[4], int level) {
        // The chord of a segment of parameter length 1/n strays from the curve
        // by at most max|B''| / (8 n^2), and |B''| <= 6 max(|P1 - 2 P2 + P3|,
        // |P2 - 2 P3 + P4|): n below keeps that under half a pixel.
        const double bend = std::max(std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]),
                                     std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]));
        const int cap = 1 << std::clamp(level, 0, 12);
        const int n = std::clamp(int(std::ceil(std::sqrt(1.5 * bend))), 1, cap);
        int px = int(std::lround(x[0])), py = int(std::lround(y[0]));
        plot(px, py);
        for (int i = 1; i <= n; ++i) {
            const double t = double(i) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            const int qx = int(std::lround(a * x[0] + b * x[1] + c * x[2] + d * x[3]));
            const int qy = int(std::lround(a * y[0] + b * y[1] + c * y[2] + d * y[3]));
            if (qx == px && qy == py) continue;
            lineAfterStart(px, py, qx, qy);
            px = qx;
            py = qy;
        }
    }

private:
    // Bresenham from (x0, y0) to (x1, y1), leaving out the start point, which
    // the previous segment already drew.
    void lineAfterStart(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        while (x0 != x1 || y0 != y1) {
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
            plot(x0, y0);
        }
    }

    void plot(int x, int y) {
        if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
        Uint32& p = rowOf(surface, y)[x];
        p = alpha < 0 ? colour : blend(p, colour, alpha, surface->format);
    }

    SDL_Surface* surface;
    Bounds clip;
    Uint32 colour;  // raw value in the surface's format
    int alpha;      // 0-255, or -1 for opaque drawing
};

void ownCurve(SDL_Surface* s, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3, Sint16 x4,
              Sint16 y4, int level, Uint32 colour, int alpha) {
    const double xs[4] = {double(x1), double(x2), double(x3), double(x4)};
    const double ys[4] = {double(y1), double(y2), double(y3), double(y4)};
    CurvePlotter(s, colour, alpha).curve(xs, ys, level);
}

}  // namespace

void updateOff() { sge_Update_OFF(); }

void clearSurface(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) { sge_ClearSurface(surface, r, g, b); }

void fillRows(SDL_Surface* surface, int top, int bottom, Uint8 r, Uint8 g, Uint8 b) {
    top = std::max(top, 0);
    bottom = std::min(bottom, surface->h - 1);
    if (top > bottom) return;
    // SGE's clear is this fill over the whole surface.
    SDL_Rect rows{0, Sint16(top), Uint16(surface->w), Uint16(bottom - top + 1)};
    SDL_FillRect(surface, &rows, SDL_MapRGB(surface->format, r, g, b));
}

void hLine(SDL_Surface* surface, Sint16 x1, Sint16 x2, Sint16 y, Uint32 colour) {
    sge_HLine(surface, x1, x2, y, colour);
}

void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha) {
    if (!ownSurface(surface)) return library::vLineAlpha(surface, x, y1, y2, r, g, b, alpha);
    const SDL_Rect& clip = surface->clip_rect;
    if (x < clip.x || x >= clip.x + clip.w) return;
    const int top = std::max<int>(std::min(y1, y2), clip.y);
    const int bottom = std::min<int>(std::max(y1, y2), clip.y + clip.h - 1);
    const Uint32 colour = SDL_MapRGB(surface->format, r, g, b);
    for (int y = top; y <= bottom; ++y) {
        Uint32& p = rowOf(surface, y)[x];
        p = blend(p, colour, alpha, surface->format);
    }
}

void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b) {
    if (!ownSurface(surface)) return library::bezier(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b);
    ownCurve(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, SDL_MapRGB(surface->format, r, g, b), -1);
}

void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha) {
    if (!ownSurface(surface))
        return library::bezierAlpha(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b, alpha);
    ownCurve(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, SDL_MapRGB(surface->format, r, g, b), alpha);
}

int blit(SDL_Surface* source, SDL_Surface* destination, Sint16 sx, Sint16 sy, Sint16 dx, Sint16 dy,
         Sint16 w, Sint16 h) {
    return sge_Blit(source, destination, sx, sy, dx, dy, w, h);
}

namespace library {

void vLineAlpha(SDL_Surface* surface, Sint16 x, Sint16 y1, Sint16 y2, Uint8 r, Uint8 g, Uint8 b,
                Uint8 alpha) {
    sge_VLineAlpha(surface, x, y1, y2, r, g, b, alpha);
}

void bezier(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
            Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b) {
    sge_Bezier(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b);
}

void bezierAlpha(SDL_Surface* surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3,
                 Sint16 y3, Sint16 x4, Sint16 y4, int level, Uint8 r, Uint8 g, Uint8 b,
                 Uint8 alpha) {
    sge_BezierAlpha(surface, x1, y1, x2, y2, x3, y3, x4, y4, level, r, g, b, alpha);
}

Uint32 mapAlpha(Uint8 r, Uint8 g, Uint8 b, Uint8 a) { return sge_MapAlpha(r, g, b, a); }

int random(int min, int max) { return sge_Random(min, max); }

}  // namespace library

}  // namespace gfx
