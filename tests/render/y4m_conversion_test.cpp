#include "tools/render/Y4mWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SDL_Surface* makeXrgb(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

void fill(SDL_Surface* s, int x0, int y0, int w, int h, Uint32 xrgb) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &xrgb, 4);
}

// Red on the left 2 x 2 block, blue on the right one; the second row of
// blocks is green over white split by rows, so a block's chroma is the
// average of its four pixels.
TEST(Y4mConversion, StudioRangeBt601PlanesInOrder) {
    SDL_Surface* s = makeXrgb(4, 4);
    fill(s, 0, 0, 2, 2, 0xFF0000);
    fill(s, 2, 0, 2, 2, 0x0000FF);
    fill(s, 0, 2, 4, 1, 0x00FF00);
    fill(s, 0, 3, 4, 1, 0xFFFFFF);
    std::vector<Uint8> planes;
    convertToYuv420(s, planes);
    ASSERT_EQ(planes.size(), 16u + 4u + 4u);
    // Luma, row by row: red 82, blue 41, green 144, white 235.
    const Uint8 luma[16] = {82, 82, 41, 41, 82, 82, 41, 41, 144, 144, 144, 144, 235, 235, 235, 235};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(planes[i], luma[i]) << "luma " << i;
    // U plane then V plane, 2 x 2 each: red block, blue block, then the two
    // green-over-white blocks, which average to (128, 255, 128).
    EXPECT_EQ(planes[16], 90);   // U of red
    EXPECT_EQ(planes[17], 240);  // U of blue
    EXPECT_EQ(planes[18], planes[19]);
    EXPECT_EQ(planes[20], 240);  // V of red
    EXPECT_EQ(planes[21], 110);  // V of blue
    EXPECT_EQ(planes[18], 91);   // U of (128, 255, 128)
    EXPECT_EQ(planes[22], 81);   // V of (128, 255, 128)
    SDL_FreeSurface(s);
}

}  // namespace
