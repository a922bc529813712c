/*
 * Replaces an oversized picture by a copy of its top-left corner, taking ownership of the one
 * passed in.
 */
#include "draw/ScreenSizedPicture.h"

#include <algorithm>
#include <cstring>

SDL_Surface* cutToScreenSize(SDL_Surface* picture) {
    if (!picture || (picture->w <= screenSizedWidth && picture->h <= screenSizedHeight)) return picture;
    const SDL_PixelFormat* f = picture->format;
    // Each dimension is limited separately: 1000 x 200 becomes 640 x 200.
    const int w = std::min(picture->w, screenSizedWidth), h = std::min(picture->h, screenSizedHeight);
    SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                             f->Amask);
    if (part) {
        if (f->palette) SDL_SetColors(part, f->palette->colors, 0, f->palette->ncolors);
        if (picture->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(part, SDL_SRCCOLORKEY, f->colorkey);
        // Called even without the flag, because SDL turns SDL_SRCALPHA on for a new surface that
        // has an alpha mask.
        SDL_SetAlpha(part, picture->flags & SDL_SRCALPHA, f->alpha);
        SDL_LockSurface(picture);
        SDL_LockSurface(part);
        // Row by row, since the two pitches differ.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<Uint8*>(part->pixels) + size_t(y) * part->pitch,
                        static_cast<const Uint8*>(picture->pixels) + size_t(y) * picture->pitch,
                        size_t(w) * f->BytesPerPixel);
        SDL_UnlockSurface(part);
        SDL_UnlockSurface(picture);
    }
    // Also reached when the copy failed, so callers must drop their old pointer.
    SDL_FreeSurface(picture);
    return part;
}
