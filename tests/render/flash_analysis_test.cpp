// The flash measure on small synthetic clips whose answer is known: whole
// frames switched between two colours at a given rate, a patch of part of
// the screen, a red that only the red rule sees, and striped frames.
#include "tools/render/FlashAnalysis.h"
#include "tools/render/FlashReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int W = 640, H = 480;

using Painter = std::function<std::uint32_t(int x, int y, long long frame)>;

// The worst figures over a clip of `frames` frames at `fps`.
struct Worst {
    int generalField = 0, generalScreen = 0, redField = 0, redScreen = 0;
    double pattern = 0;
};

Worst play(int fps, long long frames, const Painter& paint, FlashReport* report = nullptr) {
    flash::FlashAnalysis analysis(W, H, fps);
    std::vector<std::uint32_t> picture(size_t(W) * H);
    Worst worst;
    for (long long k = 0; k < frames; ++k) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) picture[size_t(y) * W + x] = paint(x, y, k);
        // Scene 10's time, so a report files the frames under one scene.
        const flash::FrameMeasure m = analysis.addFrame(picture.data(), W, int(150000 + k * 1000 / fps));
        worst.generalField = std::max(worst.generalField, m.generalField);
        worst.generalScreen = std::max(worst.generalScreen, m.generalScreen);
        worst.redField = std::max(worst.redField, m.redField);
        worst.redScreen = std::max(worst.redScreen, m.redScreen);
        worst.pattern = std::max(worst.pattern, m.patternShare);
        if (report) report->add(m);
    }
    return worst;
}

// On in the first half of each period, `hz` periods a second.
bool onAt(long long frame, int fps, int hz) { return (frame * hz * 2 / fps) % 2 == 0; }

constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, blue = 0x0000FF;
// The grey of red's luminance (0.2126 linear): red against it changes no brightness.
constexpr std::uint32_t greyOfRed = 0x7F7F7F, greyOfBlue = 0x4B4B4B;

TEST(FlashAnalysis, LuminanceAndRedFollowTheChannelsTheyBelongTo) {
    EXPECT_EQ(flash::luminanceOf(255, 255, 255), 10000);
    EXPECT_EQ(flash::luminanceOf(0, 0, 0), 0);
    EXPECT_NEAR(flash::luminanceOf(255, 0, 0), 2126, 1);
    EXPECT_NEAR(flash::luminanceOf(0, 255, 0), 7152, 1);
    EXPECT_NEAR(flash::luminanceOf(127, 127, 127), flash::luminanceOf(255, 0, 0), 30);
    EXPECT_EQ(flash::redOf(255, 0, 0), 32000);
    EXPECT_EQ(flash::redOf(0, 0, 255), 0);
    EXPECT_EQ(flash::redOf(255, 255, 255), 0);  // not saturated
    EXPECT_EQ(flash::redOf(255, 128, 128), 0);  // pink: red under 0.8 of the sum
}

struct FlashCase {
    const char* name;
    int fps;
    int hz;                  // flashes a second
    std::uint32_t on, off;   // the two colours
    int generalTransitions;  // most in a second, whole screen
    int redTransitions;
};

class FullScreenFlash : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FullScreenFlash, CountsTwoTransitionsPerFlash) {
    const FlashCase& c = GetParam();
    FlashReport report;
    const Worst w = play(c.fps, 3LL * c.fps, [&](int, int, long long k) { return onAt(k, c.fps, c.hz) ? c.on : c.off; },
                         &report);
    EXPECT_EQ(w.generalScreen, c.generalTransitions);
    EXPECT_EQ(w.generalField, c.generalTransitions);
    EXPECT_EQ(w.redScreen, c.redTransitions);
    EXPECT_EQ(w.redField, c.redTransitions);
    const bool fails = std::max(c.generalTransitions, c.redTransitions) > FlashReport::maxTransitions;
    EXPECT_EQ(report.passes(), !fails);
}

INSTANTIATE_TEST_SUITE_P(
    Clips, FullScreenFlash,
    ::testing::Values(FlashCase{"white2Hz", 60, 2, white, black, 4, 0},
                      FlashCase{"white3Hz", 60, 3, white, black, 6, 0},
                      FlashCase{"white5Hz", 60, 5, white, black, 10, 0},
                      FlashCase{"white5HzAt144", 144, 5, white, black, 10, 0},
                      // Red on a grey of the same luminance: only the red rule sees it.
                      FlashCase{"red5Hz", 60, 5, red, greyOfRed, 0, 10},
                      FlashCase{"blue5Hz", 60, 5, blue, greyOfBlue, 0, 0},
                      // Both sides bright: the darker lies above 0.80.
                      FlashCase{"palePair5Hz", 60, 5, white, 0xF0F0F0, 0, 0}),
    [](const ::testing::TestParamInfo<FlashCase>& info) { return info.param.name; });

TEST(FlashAnalysis, APatchOfAFifthOfTheScreenFailsItsFieldButNotTheScreen) {
    // 256 x 240 pixels, 20 % of the screen, wider and taller than a field.
    const Worst w = play(60, 120, [](int x, int y, long long k) {
        return x >= 300 && x < 556 && y >= 200 && y < 440 && onAt(k, 60, 5) ? white : black;
    });
    EXPECT_EQ(w.generalScreen, 0);
    EXPECT_EQ(w.generalField, 10);
}

TEST(FlashAnalysis, AShakingEdgeCountsWhereItPasses) {
    // A white half-screen whose edge jumps right and back at 10 Hz: the
    // columns it passes flash, no brighter on average over the screen.
    const auto shake = [](int jump) {
        return play(60, 120, [jump](int x, int, long long k) {
            const int edge = onAt(k, 60, 10) ? 300 : 300 + jump;
            return x < edge ? white : black;
        });
    };
    const Worst wide = shake(60);  // 28 % of a field's 212 columns, 9 % of the screen's
    EXPECT_EQ(wide.generalScreen, 0);
    EXPECT_EQ(wide.generalField, 20);
    const Worst narrow = shake(40);  // 19 % of a field
    EXPECT_EQ(narrow.generalField, 0);
}

TEST(FlashAnalysis, StripesOverTheScreenAreAPatternAndAStripedCornerIsNot) {
    const Worst full = play(60, 2, [](int, int y, long long) { return (y / 8) % 2 ? white : black; });
    EXPECT_GT(full.pattern, 0.9);
    const Worst corner = play(60, 2, [](int x, int, long long) { return x < 128 && (x / 6) % 2 ? white : black; });
    EXPECT_GT(corner.pattern, 0.1);
    EXPECT_LT(corner.pattern, 0.25);
    // Shapes at irregular spacing are no pattern.
    const Worst ragged = play(60, 2, [](int x, int, long long) {
        static const int widths[] = {3, 17, 5, 30, 2, 11, 26, 4, 9, 21, 6, 14};
        int at = 0, i = 0;
        while (at + widths[i % 12] <= x) at += widths[i++ % 12];
        return i % 2 ? white : black;
    });
    EXPECT_LT(ragged.pattern, 0.05);
}

}  // namespace
