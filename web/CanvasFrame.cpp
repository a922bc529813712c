/*
 * Repacks the screen into a buffer of its own, dropping any padding at the row ends.
 */
#include "web/CanvasFrame.h"

const Uint8* CanvasFrame::convert(const SDL_Surface* screen) {
    for (int y = 0; y < height; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        Uint32* out = bytes.data() + size_t(y) * width;
        // A little-endian word whose lowest byte is red: 0xAABBGGRR.
        for (int x = 0; x < width; ++x) {
            const Uint32 p = row[x];
            // 0x00112233 becomes 0xFF332211: green stays, red and blue swap, and the top byte is
            // made opaque.
            out[x] = 0xFF000000u | (p & 0x0000FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    return reinterpret_cast<const Uint8*>(bytes.data());
}
