/*
 * Both blits try the prepared routine first and fall back on SDL_UpperBlit only when it returns
 * false, having drawn nothing.
 */
#include "draw/Screen.h"

#include "draw/PreparedBlit.h"


void blitAt(SDL_Surface* screen, SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect destination;
    // Positions are 16-bit, so x must stay within -32768..32767: 40000 would wrap to -25536.
    destination.x = static_cast<Sint16>(x);
    destination.y = static_cast<Sint16>(y);
    destination.w = 0;  // SDL reads only the position
    destination.h = 0;
    if (preparedBlit(image, nullptr, screen, destination.x, destination.y)) return;
    SDL_UpperBlit(image, nullptr, screen, &destination);
}

void blitRegion(SDL_Surface* screen, SDL_Surface* image, int x, int y, int w, int h, int sx, int sy) {
    if (!image) return;
    SDL_Rect source;
    source.x = static_cast<Sint16>(sx);
    source.y = static_cast<Sint16>(sy);
    // Unsigned 16-bit: a width of -1 would become 65535.
    source.w = static_cast<Uint16>(w);
    source.h = static_cast<Uint16>(h);
    SDL_Rect destination;
    destination.x = static_cast<Sint16>(x);
    destination.y = static_cast<Sint16>(y);
    destination.w = 0;
    destination.h = 0;
    if (preparedBlit(image, &source, screen, destination.x, destination.y)) return;
    SDL_UpperBlit(image, &source, screen, &destination);
}
