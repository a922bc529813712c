#include "effects/Fire.h"

#include "draw/Screen.h"

#include <cstring>

// The glow's colour, glowOf, is packed as red = heat, green = 0.3 of it.
// On the screen's X8R8G8B8 format those bits land elsewhere: the heat goes
// into the unused top byte and never shows, and the "green" part into red.
// What reaches the screen is a red glow of 0 to 76 added to the pixel's red,
// a carry out of red running into the unused byte.
Fire::Fire(const Stage& s) : stage(s), heat(width * height, 0) {}

int Fire::burnValue(int s, int d, int r, int y) {
    // s / d for d of 1 to 4 without a division instruction, which costs more
    // than the rest of the cell together, and without a branch on d, which
    // is random: s * (65536 / d, rounded up) >> 16. For s up to 3 x 255 the
    // rounding never reaches the next whole number (a test checks every s).
    static constexpr int reciprocal[5] = {0, 65536, 32768, 21846, 16384};
    const int quotient = (s * reciprocal[d]) >> 16;
    const int v = quotient - r - (478 - y);
    if (v < 0) return 0;
    if (v > 255) return 250;
    return v;
}

void Fire::update() {
    // The numbers are drawn a row at a time into a block and scaled here as
    // RandomSource::between scales them: the same numbers in the same order
    // as one between() per draw, without a call per draw.
    RandomSource& random = stage.random;
    int numbers[2 * width];  // one row's draws: the seed row's 638, or a burn row's d, r pairs

    // Columns 0 and 639 of the seed row are never written and stay 0.
    random.rawBlock(numbers, width - 2);
    for (int x = 1; x < width - 1; ++x)
        heat[seedRow * width + x] = static_cast<Uint8>(RandomSource::scale(numbers[x - 1], 0, 255));

    // Within a row the cells are read through flat indices with no edge
    // handling, and the order of computation decides what they see: for
    // 1 <= x <= 638, i + 639 and i + 641 are the cells below-left and
    // below-right, already recomputed this frame, and i is the cell's own
    // value from the previous frame. At x = 0, i + 639 is the last cell of the
    // same row (not yet recomputed); at x = 639, i + 641 is the first cell two
    // rows down. For the very last cell of row 478 that index lies one past
    // the field, and 0 stands in for it.
    Uint8* h = heat.data();
    const auto burn = [h, &numbers](int i, int x, int belowRight, int y) {
        const int d = RandomSource::scale(numbers[2 * x], 1, 4);  // drawn before r
        const int s = h[i + width - 1] + belowRight + h[i];
        const int r = RandomSource::scale(numbers[2 * x + 1], 2, 6);
        h[i] = static_cast<Uint8>(burnValue(s, d, r, y));
    };
    for (int y = seedRow - 1; y >= topBurnRow; --y) {
        random.rawBlock(numbers, 2 * width);
        // Every cell but that very last one reads its neighbour inside the
        // field; it is done after the loop, which then needs no test.
        const int inside = y == seedRow - 1 ? width - 1 : width;
        for (int x = 0; x < inside; ++x) burn(y * width + x, x, h[y * width + x + 641], y);
        if (inside < width) burn(y * width + width - 1, width - 1, 0, y);
    }
}

void Fire::composite() {
    SDL_Surface* screen = stage.screen;
    const bool mustLock = SDL_MUSTLOCK(screen);
    if (mustLock && SDL_LockSurface(screen) != 0) return;
    // Each pixel is read and written once and independently of the others,
    // so walking row by row gives the same picture as column by column. Every
    // pixel takes its sum, a cold cell adding 0: a test for cold cells costs
    // more in mispredicted branches than it saves.
    // A plain 32-bit sum of raw values: no per-channel saturation, a carry out
    // of one byte runs into the next and the top one is lost.
    const bool fourBytes = screen->format->BytesPerPixel == 4;
    for (int y = glowTop; y < height; ++y) {
        const Uint8* row = heat.data() + y * width;
        // A row without heat adds nothing: rows 360-400 are always such, and
        // reading the field is cheaper than reading and writing the screen.
        unsigned anyHeat = 0;
        for (int x = 0; x < width; ++x) anyHeat |= row[x];
        if (anyHeat == 0) continue;
        if (fourBytes) {
            // getPixel and putPixel of a 4-byte pixel, written out for the
            // whole row so the compiler can keep it tight.
            Uint8* pixels = pixelAddress(screen, 0, y);
            for (int x = 0; x < width; ++x) {
                Uint32 p;
                std::memcpy(&p, pixels + 4 * x, 4);
                p += glowOf(row[x]);
                std::memcpy(pixels + 4 * x, &p, 4);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) putPixel(screen, x, y, getPixel(screen, x, y) + glowOf(row[x]));
    }
    if (mustLock) SDL_UnlockSurface(screen);
}
