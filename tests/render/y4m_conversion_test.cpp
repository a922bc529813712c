#include "tools/render/Y4mWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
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

namespace {

std::string readAll(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f) return bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

struct ScaledCase {
    int scale;
    bool chroma444;
    const char* header;
    int chromaFactor;  // stream pixels per chroma sample, across and down
};

class Y4mScaled : public ::testing::TestWithParam<ScaledCase> {};

// One red speck at (1, 0) on a blue 4 x 2 field: in every scaled or 4:4:4
// form the speck keeps its own colour in every chroma sample it covers (the
// 4:2:0 stream at 1x averages it away), and every stream pixel of a block
// is the pixel's own.
TEST_P(Y4mScaled, EveryPixelABlockWithItsOwnColour) {
    const ScaledCase c = GetParam();
    SDL_Surface* s = makeXrgb(4, 2);
    fill(s, 0, 0, 4, 2, 0x0000FF);
    fill(s, 1, 0, 1, 1, 0xFF0000);
    std::vector<Uint8> own;
    convertToYuv444(s, own);  // per pixel: Y plane, U plane, V plane
    ASSERT_EQ(own.size(), 3u * 8u);
    EXPECT_EQ(own[1], 82);       // Y of the red speck
    EXPECT_EQ(own[8 + 1], 90);   // U of red
    EXPECT_EQ(own[16 + 1], 240); // V of red
    EXPECT_EQ(own[8 + 0], 240);  // U of blue

    const std::string path = ::testing::TempDir() + "scaled.y4m";
    std::string error;
    {
        OutputFile file;
        ASSERT_TRUE(file.open(path, error)) << error;
        Y4mWriter writer(file, 4, 2, 60, c.scale, c.chroma444);
        ASSERT_TRUE(writer.writeHeader(error) && writer.writeFrame(s, error) && file.commit(error)) << error;
    }
    const std::string bytes = readAll(path);
    const std::string header = c.header;
    ASSERT_EQ(bytes.compare(0, header.size(), header), 0) << bytes.substr(0, 60);
    const size_t frameStart = header.size() + 6;  // after "FRAME\n"
    ASSERT_EQ(bytes.compare(header.size(), 6, "FRAME\n"), 0);
    const int w = 4 * c.scale, h = 2 * c.scale, cw = w / c.chromaFactor, ch = h / c.chromaFactor;
    ASSERT_EQ(bytes.size(), frameStart + size_t(w * h + 2 * cw * ch));
    const auto at = [&](size_t offset) { return Uint8(bytes[frameStart + offset]); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(at(size_t(y * w + x)), own[size_t(y / c.scale * 4 + x / c.scale)]) << "Y at " << x << "," << y;
    for (int plane = 1; plane <= 2; ++plane)
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const int sourceX = x * c.chromaFactor / c.scale, sourceY = y * c.chromaFactor / c.scale;
                ASSERT_EQ(at(size_t(w * h + (plane - 1) * cw * ch + y * cw + x)),
                          own[size_t(plane * 8 + sourceY * 4 + sourceX)])
                    << "plane " << plane << " at " << x << "," << y;
            }
    SDL_FreeSurface(s);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Forms, Y4mScaled,
                         ::testing::Values(ScaledCase{1, true, "YUV4MPEG2 W4 H2 F60:1 Ip A1:1 C444\n", 1},
                                           ScaledCase{2, false, "YUV4MPEG2 W8 H4 F60:1 Ip A1:1 C420jpeg\n", 2},
                                           ScaledCase{2, true, "YUV4MPEG2 W8 H4 F60:1 Ip A1:1 C444\n", 1},
                                           ScaledCase{4, false, "YUV4MPEG2 W16 H8 F60:1 Ip A1:1 C420jpeg\n", 2}));

}  // namespace
