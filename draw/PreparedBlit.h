#pragma once
// Pictures drawn every frame, prepared once so that drawing them costs only
// what shows.
//
// SDL's blit reads every pixel of a picture on every call, even the
// invisible ones: a 640 x 480 overlay that is transparent but for its rim
// costs as much as a full-screen picture, and a glyph cell of the font costs
// as much for its white background as for its ink. A prepared picture keeps
// its pixels in the screen's layout together with, for each row, the runs of
// visible pixels; the blit then walks the runs of the rows and columns it
// covers and never looks at the rest. Pictures with per-pixel alpha as
// RGBA PNGs load (channels in another order than the screen's) keep, beside
// runs to copy, mixed stretches: translucent pixels together with the short
// transparent gaps and short opaque runs among them, widened to columns that
// are multiples of 4 and drawn four or eight pixels at a time, each pixel's
// alpha choosing skip, copy or blend without a branch. A keyed picture cut
// into bands (the font's sheet, a band per glyph cell) also keeps each
// band's rows whole, with its invisible pixels marked, so that a blit of one
// whole cell copies each row under a mask, the same work for every row
// whatever its runs.
//
// The result is bit for bit what SDL's own blit gives (tests hold the two
// side by side), for the kinds of picture the demo loads:
//  - 32-bit pictures with per-pixel alpha (RGBA PNGs): alpha 0 skipped,
//    alpha 255 copied, others blended as SDL blends, the screen's fourth
//    byte included (SDL rounds differently for pictures whose channels lie
//    in the screen's order and for the others; both are followed);
//  - 24-bit opaque pictures (RGB PNGs): copied, the screen's fourth byte kept;
//  - 24-bit pictures with a colour key (the font's glyph sheet): key pixels
//    skipped, the others copied with a fourth byte of 0.
// Anything else (other layouts, surface alpha, a key or flag changed after
// preparing, a destination that is not a 32-bit X8R8G8B8 software surface)
// is left to SDL. The blend arithmetic was read off the SDL the demo is built
// with (SDL 2.26 under the SDL 1.2 compatibility layer) by blitting every
// alpha over random screens; should another SDL round differently, the tests
// that hold the two side by side fail at once.
//
// A prepared picture must not change afterwards; the demo never changes a
// picture once loaded. Preparing keeps a reference on the surface
// (SDL_FreeSurface then leaves it alone), so its address can never be reused
// by another surface while the preparation is held.
#include <SDL.h>

// Prepares the picture in its current state (colour key included). A null
// picture, one of a kind SDL alone draws, or one with more pixels than the
// 640 x 480 screen (whatever size its file claims, no more than a screen's
// worth is copied) is ignored; preparing twice replaces the first
// preparation. Blits of parts of the picture find their runs by bands of
// `bandWidth` columns: a sheet of equal cells draws its cells fastest with
// the cells' width. False when memory ran out on the way: nothing is kept
// then, and the picture is best given up (it would not fit beside the rest).
bool preparePicture(SDL_Surface* picture, int bandWidth = 32);

// The blit of SDL_UpperBlit(image, source, screen, {x, y}) for a prepared
// image: `source` null means the whole image. Returns false, having drawn
// nothing, when the image is not prepared or the case is SDL's.
bool preparedBlit(SDL_Surface* image, const SDL_Rect* source, SDL_Surface* screen, Sint16 x, Sint16 y);

// One blit of a part of a picture, with blitRegion's arguments: the w x h
// rectangle at (sx, sy) of the picture drawn at (x, y).
struct PreparedRegion {
    int x, y;    // destination, pixels
    int w, h;    // size, pixels
    int sx, sy;  // source, pixels
};

// A whole frame of rows drawn in one pass: every row y of the screen's clip
// rectangle set to the raw value rowValues[y] (one value per screen row),
// then the regions of the prepared image drawn over it in the given order.
// The screen ends as the fill of each row followed by one blitRegion per
// region would leave it, but a few rows at a time are finished while they
// are in the first-level cache instead of the screen being run through
// again for every blit, which costs what the machine's memory costs.
// Returns false, having drawn nothing, when the screen is not ours to draw
// on or the image (given regions) is not prepared. Only one thread may draw
// this way at a time.
bool preparedComposeRows(SDL_Surface* screen, const Uint32* rowValues, SDL_Surface* image,
                         const PreparedRegion* regions, size_t count);

// Blends are drawn with the widest vectors the processor has (AVX2 where the
// build can ask for it, else SSE2) unless `allowed` is false, which holds
// them to the baseline every x86-64 processor has; the pixels are the same
// either way, which the tests check by drawing both ways. True when the
// widest are in use afterwards. Not to be called while another thread draws.
bool preparedBlitWidestVectors(bool allowed);
