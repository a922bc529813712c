// The fire: its field against a plain two-dimensional re-statement of the
// burn with the row-edge rules spelled out, the clamp, the invariants after
// many steps, the random draws per step, and the raw 32-bit glow sum.
#include "draw/Gfx.h"
#include "effects/Fire.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using testsupport::makeScreen;
using testsupport::pixelAt;

namespace {

class FireTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = makeScreen();
        fire = new Fire(Stage{screen, clock, media, testsupport::random()});
    }
    void TearDown() override {
        delete fire;
        SDL_FreeSurface(screen);
    }
    Uint8& cell(int x, int y) { return fire->heat[y * 640 + x]; }
    SDL_Surface* screen = nullptr;
    FixedClock clock;
    MediaCatalogue media;
    Fire* fire = nullptr;
};

TEST_F(FireTest, StartsColdAndDrawsNothingBeforeTheFirstStep) {
    ASSERT_EQ(fire->heat.size(), 640u * 480u);
    for (int v : fire->heat) ASSERT_EQ(v, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            static_cast<Uint32*>(screen->pixels)[y * 640 + x] = 0x9E3779B9u * (x + 3 * y);
    const auto draws = testsupport::random().count();
    fire->composite();
    EXPECT_EQ(testsupport::random().count(), draws);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(screen, x, y), 0x9E3779B9u * (x + 3 * y));
}

// The burn as a grid of (x, y) cells, each edge read named explicitly.
struct ReferenceFire {
    std::vector<std::vector<int>> h = std::vector<std::vector<int>>(480, std::vector<int>(640, 0));
    void update() {
        for (int x = 1; x <= 638; ++x) h[479][x] = testsupport::random().between(0, 255);
        for (int y = 478; y >= 401; --y)
            for (int x = 0; x < 640; ++x) {
                const int d = testsupport::random().between(1, 4);
                // x = 0: its own row's last cell, still last frame's value.
                const int left = x == 0 ? h[y][639] : h[y + 1][x - 1];
                // x = 639: the first cell two rows down; below row 478 there is none.
                const int right = x < 639 ? h[y + 1][x + 1] : (y + 2 < 480 ? h[y + 2][0] : 0);
                const int q = (left + right + h[y][x]) / d;
                const int r = testsupport::random().between(2, 6);
                int v = q - r - (478 - y);
                if (v < 0)
                    v = 0;
                else if (v > 255)
                    v = 250;
                h[y][x] = v;
            }
    }
};

TEST_F(FireTest, MatchesTheBurnWithItsRowEdgesSpelledOut) {
    ReferenceFire reference;
    for (int step = 0; step < 8; ++step) {
        testsupport::random().seed(4242 + step);
        fire->update();
        testsupport::random().seed(4242 + step);
        reference.update();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(cell(x, y), reference.h[y][x])
                    << "step " << step << " at (" << x << ", " << y << ")";
    }
}

TEST_F(FireTest, EachStepDrawsItsShareOfTheSequence) {
    for (int step = 0; step < 3; ++step) {
        const auto draws = testsupport::random().count();
        fire->update();
        EXPECT_EQ(testsupport::random().count() - draws, 100478u);
    }
}

TEST_F(FireTest, InvariantsHoldAfterManySteps) {
    testsupport::random().seed(99);
    int hottest = 0;
    for (int step = 0; step < 150; ++step) fire->update();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int v = cell(x, y);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 255);
            if (y <= 400) {
                ASSERT_EQ(v, 0) << "at (" << x << ", " << y << ")";
            }
            if (y < 479) hottest = std::max(hottest, v);
        }
    EXPECT_EQ(cell(0, 479), 0);
    EXPECT_EQ(cell(639, 479), 0);
    EXPECT_GT(hottest, 200);  // the fire did burn
}

struct BurnCase {
    int s, d, r, y;
    int expected;
};

class FireBurn : public ::testing::TestWithParam<BurnCase> {};

TEST_P(FireBurn, DividesSubtractsAndClamps) {
    const BurnCase c = GetParam();
    EXPECT_EQ(Fire::burnValue(c.s, c.d, c.r, c.y), c.expected)
        << "s " << c.s << " d " << c.d << " r " << c.r << " y " << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FireBurn,
    ::testing::Values(BurnCase{765, 1, 2, 478, 250},   // far above 255
                      BurnCase{258, 1, 2, 478, 250},   // 256: the first value clamped, to 250
                      BurnCase{257, 1, 2, 478, 255},   // 255 stays
                      BurnCase{255, 1, 2, 478, 253},   // 251-255 stay as they are
                      BurnCase{7, 2, 2, 478, 1},       // 7 / 2 = 3
                      BurnCase{9, 4, 3, 478, 0},       // 2 - 3 is negative
                      BurnCase{80, 1, 2, 401, 1},      // row 401 loses 77 more: q - r = 78
                      BurnCase{79, 1, 2, 401, 0},      // q - r = 77
                      BurnCase{300, 3, 5, 450, 67}));  // 100 - 5 - 28

struct GlowCase {
    Uint32 before;
    int heat;
    Uint32 after;
};

class FireGlow : public FireTest, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(FireGlow, AddsRawValuesAsPlainThirtyTwoBitNumbers) {
    const GlowCase c = GetParam();
    cell(5, 470) = c.heat;
    static_cast<Uint32*>(screen->pixels)[470 * 640 + 5] = c.before;
    static_cast<Uint32*>(screen->pixels)[470 * 640 + 6] = c.before;
    fire->composite();
    EXPECT_EQ(pixelAt(screen, 5, 470), c.after);
    EXPECT_EQ(pixelAt(screen, 6, 470), c.before);  // its cell is cold
}

INSTANTIATE_TEST_SUITE_P(
    Sums, FireGlow,
    ::testing::Values(GlowCase{0, 0, 0},
                      // Named as the screen's X8R8G8B8 shows them: the packed
                      // "green" (0.3 of the heat) lands in red, the heat itself
                      // in the unused top byte.
                      // red 200 + 76 wraps to 20; its carry and the top byte's
                      // 255 make 256, whose carry leaves the 32 bits
                      GlowCase{200u << 16, 255, 20u << 16},
                      GlowCase{0x00123456u, 10, 0x0A153456u},   // red + trunc(3.0000000000000004)
                      GlowCase{0x00FF0000u, 4, 0x05000000u},    // red 255 + 1 carries into the top byte
                      GlowCase{0xFFFFFFFFu, 1, 0x00FFFFFFu},    // the top byte wraps, carry lost
                      GlowCase{0x00000000u, 7, 0x07020000u}));  // red trunc(2.1)

TEST(FireGlowColour, IsTheHeatAsRedAndATruncatedThirdOfItAsGreen) {
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(Fire::glowOf(Uint32(v)), gfx::mapAlpha(Uint8(v), Uint8(v * 0.3), 0, 0)) << "heat " << v;
}

TEST_F(FireTest, GlowCoversExactlyTheBottomHundredTwentyRows) {
    for (Uint8& v : fire->heat) v = 10;
    fire->composite();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(pixelAt(screen, x, y), y >= 360 ? 0x0A030000u : 0u)
                << "at (" << x << ", " << y << ")";
}

}  // namespace

namespace {

// The burn's quotient is computed without a division: it must be the integer
// quotient for every sum three cells can make (0-765) and every divisor
// drawn. Offsets of 0, 255 and 510 rows bring every quotient into the
// unclamped window once.
TEST(FireBurnQuotient, EqualsIntegerDivisionForEveryReachableSum) {
    const auto clamped = [](int v) { return v < 0 ? 0 : v > 255 ? 250 : v; };
    for (int d = 1; d <= 4; ++d)
        for (int s = 0; s <= 3 * 255; ++s)
            for (int offset : {0, 255, 510})
                ASSERT_EQ(Fire::burnValue(s, d, 0, 478 - offset), clamped(s / d - offset))
                    << "s " << s << " d " << d << " offset " << offset;
}

}  // namespace
