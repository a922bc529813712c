// SDL 1.2's surfaces on plain memory, for the browser build.
#include "SDL.h"

#include "sdl/BlitClip.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Position of the mask's lowest set bit: 0xFF00 gives 8. A zero mask has to leave first, as the
// loop waits for a set bit and would never end.
Uint8 shiftOf(Uint32 mask) {
    if (mask == 0) return 0;
    Uint8 shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Counts the mask's set bits and returns how many of a channel's 8 are dropped: 0xF800 has five,
// so 3. An absent channel (mask 0) gives 8, which makes SDL_MapRGB shift its value down to
// nothing.
Uint8 lossOf(Uint32 mask) {
    int bits = 0;
    for (; mask; mask >>= 1) bits += int(mask & 1);
    return Uint8(8 - std::min(bits, 8));
}

// Assembles the value byte by byte, lowest first, so a pixel needs no alignment and a 24-bit read
// stays off its neighbour's byte.
Uint32 readPixel(const Uint8* p, int bytes) {
    switch (bytes) {
        case 1: return *p;
        case 2: return Uint32(p[0]) | Uint32(p[1]) << 8;
        case 3: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        default: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 | Uint32(p[3]) << 24;
    }
}

// The mirror of readPixel: writes exactly `bytes` bytes, lowest first, so the last 24-bit pixel of
// a row never spills over.
void writePixel(Uint8* p, int bytes, Uint32 v) {
    for (int i = 0; i < bytes; ++i) p[i] = Uint8(v >> (8 * i));
}

// One channel of a raw value, widened to 0-255.
Uint8 channel(Uint32 raw, Uint32 mask, Uint8 shift, Uint8 loss) { return Uint8(((raw & mask) >> shift) << loss); }

// Clips r (a rectangle of surface s's area) to the clip rectangle.
bool clipTo(const SDL_Rect& clip, int& x, int& y, int& w, int& h) {
    // Worked in int, as the edges x + w can exceed a Sint16. With a clip rectangle 640 wide from
    // 0, x = -10 and w = 30 become x = 0 and w = 20. An area wholly outside ends with a width or
    // height of 0 or less, hence the false.
    const int left = std::max<int>(x, clip.x), top = std::max<int>(y, clip.y);
    const int right = std::min<int>(x + w, clip.x + clip.w), bottom = std::min<int>(y + h, clip.y + clip.h);
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    return w > 0 && h > 0;
}

}  // namespace

SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask, Uint32 Gmask,
                                  Uint32 Bmask, Uint32 Amask) {
    if ((depth != 8 && depth != 16 && depth != 24 && depth != 32) || width < 0 || height < 0 || width > 16384 ||
        height > 16384)
        return nullptr;
    // Zeroed structures matter: the null palette marks a direct-colour format for the functions
    // below, and the lock count, offset and colour key start at 0.
    auto* s = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
    auto* f = static_cast<SDL_PixelFormat*>(std::calloc(1, sizeof(SDL_PixelFormat)));
    const int bytes = depth / 8;
    // Rounds the row up to a multiple of 4 bytes: 3 pixels of 24 bits take 9 bytes and get a pitch
    // of 12. SDL_FillRect's 32-bit path relies on such aligned rows.
    const int pitch = (width * bytes + 3) & ~3;
    // Zeroed here rather than by calloc: the C library's zero-fill is a byte
    // loop, this one a bulk memory instruction.
    const size_t pixelBytes = size_t(pitch) * std::max(height, 1);
    void* pixels = std::malloc(pixelBytes);
    if (pixels) std::memset(pixels, 0, pixelBytes);
    // The pitch must fit its Uint16 field: 16384 pixels of 32 bits need 65536 bytes and are
    // refused, though the width alone passes the check above. free() accepts null, so whichever
    // allocations succeeded are released together.
    if (!s || !f || !pixels || pitch > 65535) {
        std::free(s);
        std::free(f);
        std::free(pixels);
        return nullptr;
    }
    f->BitsPerPixel = Uint8(depth);
    f->BytesPerPixel = Uint8(bytes);
    if (depth == 8) {
        f->palette = static_cast<SDL_Palette*>(std::calloc(1, sizeof(SDL_Palette)));
        f->palette->ncolors = 256;
        f->palette->colors = static_cast<SDL_Color*>(std::calloc(256, sizeof(SDL_Color)));
        f->Rloss = f->Gloss = f->Bloss = f->Aloss = 8;
    } else {
        f->Rmask = Rmask;
        f->Gmask = Gmask;
        f->Bmask = Bmask;
        f->Amask = Amask;
        f->Rshift = shiftOf(Rmask);
        f->Gshift = shiftOf(Gmask);
        f->Bshift = shiftOf(Bmask);
        f->Ashift = shiftOf(Amask);
        f->Rloss = lossOf(Rmask);
        f->Gloss = lossOf(Gmask);
        f->Bloss = lossOf(Bmask);
        f->Aloss = lossOf(Amask);
    }
    f->alpha = 255;
    // A request for a hardware surface drops all the flags given, so that bit cannot make
    // SDL_MUSTLOCK true.
    s->flags = flags & SDL_HWSURFACE ? SDL_SWSURFACE : flags;
    if (Amask && depth > 8) s->flags |= SDL_SRCALPHA;
    s->format = f;
    s->w = width;
    s->h = height;
    s->pitch = Uint16(pitch);
    s->pixels = pixels;
    s->clip_rect = {0, 0, Uint16(width), Uint16(height)};
    s->refcount = 1;
    return s;
}

// Gives up one reference; the memory goes only with the last, so each holder must call this once
// and not touch the surface afterwards. The format and palette belong to the surface and go with
// it.
void SDL_FreeSurface(SDL_Surface* s) {
    if (!s || --s->refcount > 0) return;
    if (s->format->palette) std::free(s->format->palette->colors);
    std::free(s->format->palette);
    std::free(s->format);
    std::free(s->pixels);
    std::free(s);
}

Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
    if (!f->palette)
        return Uint32(r >> f->Rloss) << f->Rshift | Uint32(g >> f->Gloss) << f->Gshift |
               Uint32(b >> f->Bloss) << f->Bshift;
    // Nearest entry by squared distance. The largest possible distance, 3 * 255 * 255 = 195075, is
    // below the starting value, so a non-empty palette always yields a match; on a tie the lowest
    // index wins.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < f->palette->ncolors; ++i) {
        const SDL_Color& c = f->palette->colors[i];
        const int d = (c.r - r) * (c.r - r) + (c.g - g) * (c.g - g) + (c.b - b) * (c.b - b);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return Uint32(best);
}

int SDL_FillRect(SDL_Surface* s, SDL_Rect* rectangle, Uint32 colour) {
    int x = 0, y = 0, w = s->w, h = s->h;
    if (rectangle) {
        x = rectangle->x;
        y = rectangle->y;
        w = rectangle->w;
        h = rectangle->h;
    }
    // Nothing left to fill counts as success. The caller's rectangle is only read; the clipped
    // area is not written back to it.
    if (!clipTo(s->clip_rect, x, y, w, h)) return 0;
    const int bytes = s->format->BytesPerPixel;
    for (int row = y; row < y + h; ++row) {
        Uint8* p = static_cast<Uint8*>(s->pixels) + row * s->pitch + x * bytes;
        if (bytes == 4) {
            Uint32* words = reinterpret_cast<Uint32*>(p);
            std::fill(words, words + w, colour);
        } else {
            for (int i = 0; i < w; ++i) writePixel(p + i * bytes, bytes, colour);
        }
    }
    return 0;
}

int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key) {
    if (flag & SDL_SRCCOLORKEY) {
        s->flags |= SDL_SRCCOLORKEY;
        // The key is a raw pixel value in this surface's own format, as SDL_MapRGB returns it, not
        // a colour to be converted.
        s->format->colorkey = key;
    } else {
        s->flags &= ~SDL_SRCCOLORKEY;
        s->format->colorkey = 0;
    }
    return 0;
}

int SDL_SetAlpha(SDL_Surface* s, Uint32 flag, Uint8 alpha) {
    // Clearing the flag makes a blit ignore per-pixel alpha: a picture with an alpha mask is then
    // copied as if opaque.
    if (flag & SDL_SRCALPHA)
        s->flags |= SDL_SRCALPHA;
    else
        s->flags &= ~SDL_SRCALPHA;
    s->format->alpha = alpha;
    return 0;
}

int SDL_SetColors(SDL_Surface* s, SDL_Color* colours, int first, int count) {
    SDL_Palette* palette = s->format->palette;
    // Compares by subtraction because first + count could overflow. With 256 entries, first = 250
    // allows count = 6 (250 > 250 is false) but refuses 7.
    if (!palette || first < 0 || count < 0 || first > palette->ncolors - count) return 0;
    std::memcpy(palette->colors + first, colours, sizeof(SDL_Color) * count);
    return 1;
}

int SDL_LockSurface(SDL_Surface* s) {
    ++s->locked;
    return 0;
}

void SDL_UnlockSurface(SDL_Surface* s) {
    // The count is unsigned, so an unlock without a lock must not take it below 0.
    if (s->locked) --s->locked;
}

int SDL_UpperBlit(SDL_Surface* source, SDL_Rect* sourceRect, SDL_Surface* destination, SDL_Rect* destinationRect) {
    if (!source || !destination) return -1;
    const BlitArea area = clipBlit(source->w, source->h, sourceRect, destination->clip_rect,
                                   destinationRect ? destinationRect->x : 0, destinationRect ? destinationRect->y : 0);
    const int sx = area.sx, sy = area.sy, dx = area.dx, dy = area.dy, w = area.w, h = area.h;
    // Written even when nothing is drawn, and only after its x and y have been used for clipping.
    // A negative size is raised to 0, as it would wrap to a huge Uint16.
    if (destinationRect) *destinationRect = {Sint16(dx), Sint16(dy), Uint16(std::max(w, 0)), Uint16(std::max(h, 0))};
    if (w <= 0 || h <= 0) return 0;

    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* to = destination->format;
    const int fromBytes = from->BytesPerPixel, toBytes = to->BytesPerPixel;
    const bool keyed = source->flags & SDL_SRCCOLORKEY;
    // Per-pixel blending needs both the flag and an alpha mask to read from.
    const bool blended = (source->flags & SDL_SRCALPHA) && from->Amask;
    auto sourceRow = [&](int row) { return static_cast<Uint8*>(source->pixels) + (sy + row) * source->pitch + sx * fromBytes; };
    auto destinationRow = [&](int row) {
        return static_cast<Uint8*>(destination->pixels) + (dy + row) * destination->pitch + dx * toBytes;
    };

    const bool sameFormat = fromBytes == toBytes && from->Rmask == to->Rmask && from->Gmask == to->Gmask &&
                            from->Bmask == to->Bmask && !from->palette && !to->palette;
    if (sameFormat && !keyed && !blended) {
        // Rows are moved whole, in the order that keeps an overlapping copy
        // within one surface equal to a copy from a snapshot.
        const bool upward = source == destination && dy > sy;
        // Moving down by one row from the top would overwrite source row 1 before it was read, so
        // the last row goes first. Overlap within a row is left to memmove.
        for (int i = 0; i < h; ++i) {
            const int row = upward ? h - 1 - i : i;
            std::memmove(destinationRow(row), sourceRow(row), size_t(w) * fromBytes);
        }
        return 0;
    }
    // Reached by any blit involving a palette, since the fast path above excludes them too; the
    // destination rectangle has already been updated by then.
    if (from->palette || to->palette) return -1;

    // Pixel by pixel through red, green and blue; a copy within one surface
    // reads from a snapshot of the rows it covers.
    std::vector<Uint8> snapshot;
    if (source == destination) {
        snapshot.resize(size_t(h) * w * fromBytes);
        for (int row = 0; row < h; ++row)
            std::memcpy(&snapshot[size_t(row) * w * fromBytes], sourceRow(row), size_t(w) * fromBytes);
    }
    for (int row = 0; row < h; ++row) {
        // w and h are positive here, so an empty snapshot means two different surfaces.
        const Uint8* in = snapshot.empty() ? sourceRow(row) : &snapshot[size_t(row) * w * fromBytes];
        Uint8* out = destinationRow(row);
        for (int i = 0; i < w; ++i, in += fromBytes, out += toBytes) {
            const Uint32 raw = readPixel(in, fromBytes);
            // Compared before any conversion, on the whole raw value.
            if (keyed && raw == from->colorkey) continue;
            int r = channel(raw, from->Rmask, from->Rshift, from->Rloss);
            int g = channel(raw, from->Gmask, from->Gshift, from->Gloss);
            int b = channel(raw, from->Bmask, from->Bshift, from->Bloss);
            const int a = blended ? channel(raw, from->Amask, from->Ashift, from->Aloss) : 255;
            if (a == 0) continue;
            const Uint32 under = readPixel(out, toBytes);
            // Full opacity bypasses the blend, whose division by 256 would fall short: 255 over 0
            // at a = 255 would give 254.
            if (a != 255) {
                const int ur = channel(under, to->Rmask, to->Rshift, to->Rloss);
                const int ug = channel(under, to->Gmask, to->Gshift, to->Gloss);
                const int ub = channel(under, to->Bmask, to->Bshift, to->Bloss);
                // The difference may be negative and the shift rounds down, yet the result stays
                // between the two colours, so the casts below cannot wrap. 200 over 100 at a = 128
                // gives 100 + (12800 >> 8) = 150.
                r = ur + (((r - ur) * a) >> 8);
                g = ug + (((g - ug) * a) >> 8);
                b = ub + (((b - ub) * a) >> 8);
            }
            // Without an alpha mask, bits outside the colour masks, such as the spare byte of a
            // 32-bit screen, keep their old value.
            const Uint32 kept = to->Amask ? 0 : under & ~(to->Rmask | to->Gmask | to->Bmask);
            writePixel(out, toBytes, SDL_MapRGB(to, Uint8(r), Uint8(g), Uint8(b)) | kept);
        }
    }
    return 0;
}

// The cast drops the fraction, so calls within the same millisecond can return equal values.
Uint32 SDL_GetTicks() { return Uint32(emscripten_get_now()); }
