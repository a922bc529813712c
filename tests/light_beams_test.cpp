// Light beams: the wave values and their single-precision frequencies, the
// beam table's integer divisions, the smear's displacement, and whole frames
// drawn with a fixed clock onto an off-screen screen.
#include "draw/Gfx.h"
#include "effects/LightBeams.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::pixelAt;
using testsupport::rgbAt;

namespace {

// A clock that moves on by `step` milliseconds after every reading.
class SteppingClock : public Clock {
public:
    SteppingClock(Uint32 start, Uint32 stepMs) : now(start), step(stepMs) {}
    Uint32 ticks() override {
        ++readings;
        const Uint32 t = now;
        now += step;
        return t;
    }
    Uint32 now, step;
    int readings = 0;
};

struct WaveCase {
    int k;
    Uint32 ticks;
    int expected;
};

class BeamWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(BeamWave, MatchesTheSinePathOfItsWave) {
    const WaveCase c = GetParam();
    EXPECT_EQ(BeamWaves::wave(c.k, c.ticks), c.expected) << "wave " << c.k << " at " << c.ticks;
}

// First ten: ticks where a double-precision 1/N would give a different value
// than the single-precision frequency. Second ten: negative sines, where
// flooring instead of truncating toward zero would give one less.
INSTANTIATE_TEST_SUITE_P(
    Table, BeamWave,
    ::testing::Values(WaveCase{1, 45101, 170}, WaveCase{2, 19740, 139}, WaveCase{3, 6349, 261},
                      WaveCase{4, 75089, 182}, WaveCase{5, 120477, 403}, WaveCase{6, 39480, 139},
                      WaveCase{7, 118321, 178}, WaveCase{8, 85365, 266}, WaveCase{9, 144221, 182},
                      WaveCase{10, 133833, 204}, WaveCase{1, 1039, 190}, WaveCase{2, 1390, 205},
                      WaveCase{3, 1728, 191}, WaveCase{4, 2079, 206}, WaveCase{5, 2417, 161},
                      WaveCase{6, 2768, 207}, WaveCase{7, 2417, 203}, WaveCase{8, 2183, 267},
                      WaveCase{9, 2001, 201}, WaveCase{10, 3106, 221}));

TEST(BeamWaves, ReadsTheClockAfreshForEachWave) {
    SteppingClock clock(5000, 1000);
    const BeamWaves waves = BeamWaves::read(clock);
    EXPECT_EQ(clock.readings, 10);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(waves.w[k], BeamWaves::wave(k, 5000 + 1000 * (k - 1))) << "wave " << k;
}

BeamWaves wavesOf(std::array<int, 10> values) {
    BeamWaves waves;
    for (int k = 1; k <= 10; ++k) waves.w[k] = values[k - 1];
    return waves;
}

TEST(LightBeamsTable, BeamOffTheRightEdgeAndTruncatingMeans) {
    // w1 = 330 puts beam 1 at x = 660; w1 + w3 + w4 = 500 puts beam 9 at
    // 2 * 166; beam 10's mean (100 + 270 + 250) / 3 = 206.67 also truncates.
    const auto beams =
        LightBeams::beams(wavesOf({330, 250, 70, 100, 300, 300, 200, 270, 100, 260}));
    EXPECT_TRUE(beams[0].drawn);
    EXPECT_EQ(beams[0].x, 660);
    EXPECT_EQ(beams[0].grey, 70);
    EXPECT_EQ(beams[0].alpha, 130);  // trunc(330 * 0.2 + 64)
    EXPECT_FALSE(beams[8].drawn);    // (330 + 250) / 2 = 290
    EXPECT_EQ(beams[8].x, 332);
    EXPECT_TRUE(beams[9].drawn);  // (100 + 100) / 2 = 100
    EXPECT_EQ(beams[9].x, 412);
}

TEST(LightBeamsTable, ConditionsOfTheTenBeams) {
    // At ticks 0 every sine is 0: all waves sit on their offsets, 128 or more.
    for (const Beam& b :
         LightBeams::beams(wavesOf({240, 250, 240, 250, 240, 250, 230, 270, 240, 230})))
        EXPECT_FALSE(b.drawn);
    // Each wave below 128 switches on exactly the beams that test it.
    const auto beams =
        LightBeams::beams(wavesOf({127, 250, 240, 250, 240, 250, 230, 270, 240, 230}));
    const bool expected[10] = {false, false, true, false, false, false, false, false, false, false};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(beams[i].drawn, expected[i]) << "beam " << i + 1;
}

struct SmearCase {
    int value;
    int expected;
};

class SmearDx : public ::testing::TestWithParam<SmearCase> {};
TEST_P(SmearDx, FromTheDriftValue) {
    EXPECT_EQ(LightBeams::smearDx(GetParam().value), GetParam().expected)
        << "S = " << GetParam().value;
}
// The smallest S, the clamp's edge (235 stays, 236 becomes 235) and the largest.
INSTANTIATE_TEST_SUITE_P(Table, SmearDx,
                         ::testing::Values(SmearCase{118, 3}, SmearCase{235, 10},
                                           SmearCase{236, 10}, SmearCase{278, 10}));

class SmearDy : public ::testing::TestWithParam<SmearCase> {};
TEST_P(SmearDy, FromTheMeanT) {
    EXPECT_EQ(LightBeams::smearDy(GetParam().value), GetParam().expected)
        << "T = " << GetParam().value;
}
INSTANTIATE_TEST_SUITE_P(Table, SmearDy,
                         ::testing::Values(SmearCase{299, 0}, SmearCase{300, 1},
                                           SmearCase{200, 0}));

TEST(LightBeamsSmear, DividesFourWavesByFiveAndUsesTheClampedDrift) {
    // S = (240 + 250 + 230 + 270) / 5 = 198, T = (250 + 198 + 240) / 3 = 229.
    const Smear rest =
        LightBeams::smear(wavesOf({240, 250, 240, 250, 240, 250, 230, 270, 240, 230}));
    EXPECT_EQ(rest.dx, 7);
    EXPECT_EQ(rest.dy, 0);
    // S = (400 + 390 + 320 + 280) / 5 = 278, clamped to 235; T = (390 + 235 + 400) / 3 = 341.
    const Smear high =
        LightBeams::smear(wavesOf({400, 250, 240, 390, 240, 250, 320, 280, 240, 230}));
    EXPECT_EQ(high.dx, 10);
    EXPECT_EQ(high.dy, 1);
    // S = (400 + 250 + 320 + 280) / 5 = 250 unclamped would make
    // T = (250 + 250 + 400) / 3 = 300 and dy = 1; the clamped 235 gives T = 295.
    const Smear clampedT =
        LightBeams::smear(wavesOf({400, 250, 240, 250, 240, 250, 320, 280, 240, 230}));
    EXPECT_EQ(clampedT.dy, 0);
}

// Fills a surface with a picture whose every pixel differs.
void fillPositions(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = Uint32(y) << 10 | Uint32(x);
}

class LightBeamsFrame : public ::testing::Test {
protected:
    void SetUp() override {
        screen = makeScreen();
        // A 12 x 7 opaque frame picture in the top-left corner, red on blue.
        frame = makeSurface(12, 7, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 12; ++x)
                static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] =
                    x < 4 ? 0xFF0000u : 0x0000FFu;
        media.frame = frame;
    }
    void TearDown() override {
        SDL_FreeSurface(frame);
        SDL_FreeSurface(screen);
    }
    SDL_Surface* screen = nullptr;
    SDL_Surface* frame = nullptr;
    MediaCatalogue media;
};

TEST_F(LightBeamsFrame, QuietFrameOnlySmearsAndLaysTheFrameOnTop) {
    // At ticks 0 no beam and no curve is drawn; dx = 7, dy = 0.
    fillPositions(screen);
    SDL_Surface* before = makeScreen();
    fillPositions(before);
    FixedClock clock(0);
    const Stage stage{screen, clock, media, testsupport::random()};
    const auto draws = testsupport::random().count();
    LightBeams::drawFrame(stage);
    EXPECT_EQ(testsupport::random().count() - draws, 2u);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            Uint32 expected = pixelAt(before, x >= 7 ? x - 7 : x, y);
            if (x < 12 && y < 7) expected = x < 4 ? 0xFF0000u : 0x0000FFu;
            ASSERT_EQ(pixelAt(screen, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    SDL_FreeSurface(before);
}

TEST_F(LightBeamsFrame, BeamGreyWrapsToEightBitsAndMovesWithTheSmear) {
    // At ticks 4596 only beam 4 is drawn: x = 406, grey w1 = 300, alpha 104;
    // the smear then moves everything 10 right and 1 down.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 100, 100, 100));
    FixedClock clock(4596);
    const Stage stage{screen, clock, media, testsupport::random()};
    const auto draws = testsupport::random().count();
    LightBeams::drawFrame(stage);
    EXPECT_EQ(testsupport::random().count() - draws, 2u);

    // Grey 300 arrives as 44: blended 104/255 of the way from 100 toward 44
    // gives about 77 (a grey of 255 would give about 163).
    const Uint32 beam = rgbAt(screen, 416, 240);
    const int level = beam & 0xFF;
    EXPECT_GE(level, 75);
    EXPECT_LE(level, 80);
    EXPECT_EQ(beam, Uint32(level) * 0x010101u);
    for (int y = 1; y < 480; ++y) {
        ASSERT_EQ(rgbAt(screen, 416, y), beam) << "row " << y;
        ASSERT_EQ(rgbAt(screen, 406, y), 0x646464u) << "row " << y;
        ASSERT_EQ(rgbAt(screen, 415, y), 0x646464u) << "row " << y;
    }
    // Row 0 is the strip the downward move uncovers: it keeps the frame
    // before the smear, beam at 406 and not at 416.
    EXPECT_EQ(rgbAt(screen, 406, 0), beam);
    EXPECT_EQ(rgbAt(screen, 416, 0), 0x646464u);
}

TEST_F(LightBeamsFrame, FaintCurveNearTheRandomSpotWhenWaveOneIsLow) {
    // At ticks 1414 w1 = 81: the curve is drawn (alpha 80) and beam 3 falls
    // off the screen at x = 774. The curve's points lie at the random spot
    // plus tenths of waves: x from +8 to +38, y from +8 to +47; the smear
    // then moves it 8 right.
    SDL_FillRect(screen, nullptr, 0xFFFFFF);
    media.frame = nullptr;
    FixedClock clock(1414);
    const Stage stage{screen, clock, media, testsupport::random()};
    const auto draws = testsupport::random().count();
    LightBeams::drawFrame(stage);
    EXPECT_EQ(testsupport::random().count() - draws, 2u);

    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const Uint32 c = rgbAt(screen, x, y);
            if (c == 0xFFFFFF) continue;
            ASSERT_EQ(c, (c & 0xFF) * 0x010101u) << "grey at (" << x << ", " << y << ")";
            ASSERT_LT(c & 0xFF, 0xFFu);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no curve drawn";
    EXPECT_LE(right - left, 30);
    EXPECT_LE(bottom - top, 39);
    EXPECT_GE(left, 40 + 8 + 8);
    EXPECT_LE(right, 600 + 38 + 8);
    EXPECT_GE(top, 40 + 8);
    EXPECT_LE(bottom, 440 + 47);
}

TEST_F(LightBeamsFrame, ReadsTheClockTenTimes) {
    SteppingClock clock(100000, 7);
    const Stage stage{screen, clock, media, testsupport::random()};
    LightBeams::drawFrame(stage);
    EXPECT_EQ(clock.readings, 10);
}

}  // namespace
