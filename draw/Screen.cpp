#include "draw/Screen.h"

#include "draw/PreparedBlit.h"

#include <cstring>

void blitAt(SDL_Surface* screen, SDL_Surface* image, int x, int y) {
    if (!image) return;
    SDL_Rect destination;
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

namespace {
Uint8* pixelAddress(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch +
           x * surface->format->BytesPerPixel;
}
}  // namespace

Uint32 getPixel(SDL_Surface* surface, int x, int y) {
    const Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
        case 1:
            return *p;
        case 2: {
            Uint16 word;
            std::memcpy(&word, p, sizeof word);
            return word;
        }
        case 3:  // least significant byte first, on every machine
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        case 4: {
            Uint32 word;
            std::memcpy(&word, p, sizeof word);
            return word;
        }
        default:
            return 0;
    }
}

void putPixel(SDL_Surface* surface, int x, int y, Uint32 value) {
    Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
        case 1:
            *p = static_cast<Uint8>(value);
            break;
        case 2: {
            const Uint16 word = static_cast<Uint16>(value);
            std::memcpy(p, &word, sizeof word);
            break;
        }
        case 3:
            p[0] = static_cast<Uint8>(value);
            p[1] = static_cast<Uint8>(value >> 8);
            p[2] = static_cast<Uint8>(value >> 16);
            break;
        case 4:
            std::memcpy(p, &value, sizeof value);
            break;
        default:
            break;
    }
}
