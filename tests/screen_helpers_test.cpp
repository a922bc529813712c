// The blits and raw pixel helpers, on small asymmetric fixtures: a picture
// whose four quadrants differ catches flips, offsets and channel swaps.
#include "draw/Screen.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::rgbAt;

namespace {

// 4 x 3 picture: each pixel's colour encodes its own position, red = x, blue = y.
SDL_Surface* positionPicture() {
    // No alpha mask, so the blits copy these pixels without blending.
    SDL_Surface* p = makeSurface(4, 3, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            putPixel(p, x, y, SDL_MapRGB(p->format, 100 + x, 50, 200 + y));
    return p;
}

// Must match the formula in positionPicture: (3, 2) gives 103, 50, 202, or 0x6732CA. Green stays
// at 50, so no picture pixel can pass for the black of an untouched screen.
Uint32 colourOf(int px, int py) { return Uint32(100 + px) << 16 | 50 << 8 | (200 + py); }

struct BlitCase {
    const char* name;
    int x, y;
};

class BlitAtClipping : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitAtClipping, DrawsExactlyThePartInsideTheScreen) {
    const BlitCase c = GetParam();
    SDL_Surface* screen = makeScreen(16, 10);
    SDL_Surface* picture = positionPicture();
    blitAt(screen, picture, c.x, c.y);
    for (int sy = 0; sy < 10; ++sy)
        for (int sx = 0; sx < 16; ++sx) {
            // Goes back from the screen to the picture. With x = -2, screen column 0 shows picture
            // column 2, and column 2 would need picture column 4, which is outside, so two columns
            // remain.
            const int px = sx - c.x, py = sy - c.y;
            const bool inside = px >= 0 && px < 4 && py >= 0 && py < 3;
            ASSERT_EQ(rgbAt(screen, sx, sy), inside ? colourOf(px, py) : 0u)
                << c.name << " at screen (" << sx << ", " << sy << ")";
        }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}

// "corner" leaves a single pixel, picture (3, 2) at screen (0, 0). The last three cases lie just
// outside: one step back towards the screen and a row or column would show.
INSTANTIATE_TEST_SUITE_P(Edges, BlitAtClipping,
                         ::testing::Values(BlitCase{"inside", 5, 4}, BlitCase{"left", -2, 4},
                                           BlitCase{"top", 5, -1}, BlitCase{"right", 14, 4},
                                           BlitCase{"bottom", 5, 8}, BlitCase{"corner", -3, -2},
                                           BlitCase{"past right", 16, 0},
                                           BlitCase{"past bottom", 0, 10},
                                           BlitCase{"far left", -4, 0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the spaces must go.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(BlitAt, NullPictureDrawsNothing) {
    SDL_Surface* screen = makeScreen(8, 8);
    blitAt(screen, nullptr, 0, 0);
    // The region form gets a real size here, so it is the null picture and not an empty rectangle
    // that stops the drawing.
    blitRegion(screen, nullptr, 0, 0, 4, 4, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(rgbAt(screen, x, y), 0u);
    SDL_FreeSurface(screen);
}

TEST(BlitRegion, CopiesTheSourceRectangleClippedToThePicture) {
    SDL_Surface* screen = makeScreen(16, 10);
    SDL_Surface* picture = positionPicture();
    // A 3 x 3 rectangle from (2, 1) reaches past the picture's right and
    // bottom edges: only its 2 x 2 part inside the picture is drawn.
    blitRegion(screen, picture, 6, 5, 3, 3, 2, 1);
    for (int sy = 0; sy < 10; ++sy)
        for (int sx = 0; sx < 16; ++sx) {
            const bool inside = sx >= 6 && sx < 8 && sy >= 5 && sy < 7;
            // Adds the source corner back after removing the target's: screen (6, 5) shows picture
            // (2, 1) and (7, 6) shows (3, 2).
            ASSERT_EQ(rgbAt(screen, sx, sy), inside ? colourOf(sx - 6 + 2, sy - 5 + 1) : 0u)
                << "at (" << sx << ", " << sy << ")";
        }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}

struct PixelCase {
    int bitsPerPixel;
    Uint32 stored;                 // what getPixel returns after putPixel(0xAABBCCDD)
    // Its length also serves as the bytes per pixel when the test works out the pixel's address.
    std::vector<Uint8> bytes;      // the pixel's bytes in address order
};

class PixelWidths : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelWidths, PutThenGetKeepsWhatThePixelHolds) {
    const PixelCase c = GetParam();
    SDL_Surface* s = makeSurface(5, 4, c.bitsPerPixel);
    putPixel(s, 3, 2, 0xAABBCCDDu);
    EXPECT_EQ(getPixel(s, 3, 2), c.stored);
    // Reads memory directly, since a put and a get that shared the same mistake would still agree.
    // Rows are stepped by pitch because they may be padded: five 24-bit pixels take 15 bytes,
    // which is not a multiple of four.
    const Uint8* p = static_cast<Uint8*>(s->pixels) + 2 * s->pitch + 3 * c.bytes.size();
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(p[i], c.bytes[i]) << "byte " << i;
    // Neighbours stay untouched.
    EXPECT_EQ(getPixel(s, 2, 2), 0u);
    // A write wider than the pixel would spill into this right-hand neighbour.
    EXPECT_EQ(getPixel(s, 4, 2), 0u);
    EXPECT_EQ(getPixel(s, 3, 1), 0u);
    EXPECT_EQ(getPixel(s, 3, 3), 0u);
    SDL_FreeSurface(s);
}

// Gives the value this machine reads from two bytes in address order; memcpy avoids alignment and
// aliasing trouble. A result of 0xCCDD for (0xDD, 0xCC) means the low byte comes first.
Uint16 nativeWord(Uint8 first, Uint8 second) {
    Uint16 w;
    const Uint8 b[2] = {first, second};
    std::memcpy(&w, b, 2);
    return w;
}

// Narrow pixels keep the low bytes, so 24 bits turn 0xAABBCCDD into 0xBBCCDD. The 16 and 32 bit
// layouts follow the machine's byte order, while 24 bit is stored low byte first on either kind.
INSTANTIATE_TEST_SUITE_P(
    AllWidths, PixelWidths,
    ::testing::Values(
        PixelCase{8, 0xDD, {0xDD}},
        PixelCase{16, 0xCCDD,
                  nativeWord(0xDD, 0xCC) == 0xCCDD ? std::vector<Uint8>{0xDD, 0xCC}
                                                   : std::vector<Uint8>{0xCC, 0xDD}},
        PixelCase{24, 0xBBCCDD, {0xDD, 0xCC, 0xBB}},
        PixelCase{32, 0xAABBCCDD,
                  SDL_BYTEORDER == SDL_LIL_ENDIAN ? std::vector<Uint8>{0xDD, 0xCC, 0xBB, 0xAA}
                                                  : std::vector<Uint8>{0xAA, 0xBB, 0xCC, 0xDD}}),
    [](const auto& info) { return std::to_string(info.param.bitsPerPixel) + "bit"; });

TEST(GetPixel, ThreeBytePixelsReadLeastSignificantByteFirst) {
    SDL_Surface* s = makeSurface(4, 2, 24);
    // Row 1, pixel 1, at three bytes per pixel. Writing the bytes by hand tests getPixel without
    // relying on putPixel: 0x11 becomes the low byte and 0x33 the high one.
    Uint8* p = static_cast<Uint8*>(s->pixels) + s->pitch + 3;
    p[0] = 0x11;
    p[1] = 0x22;
    p[2] = 0x33;
    EXPECT_EQ(getPixel(s, 1, 1), 0x332211u);
    SDL_FreeSurface(s);
}

}  // namespace
