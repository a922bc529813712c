// Threshold fade-in: snapshot of the screen with the castle, the byte-wise
// threshold with the previous frame's cutoff, the fall of the level, and
// screens whose rows are padded.
#include "effects/ThresholdFade.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::pixelAt;
using testsupport::rgbAt;

namespace {

// A 3 x 2 castle, red 200 / green 201 / blue 255 in its top-left pixel and
// other levels elsewhere, so the edges of the threshold show per channel.
SDL_Surface* castlePicture() {
    SDL_Surface* c = makeSurface(3, 2, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    const Uint32 colours[6] = {0xC8C9FF, 0x010203, 0x808080, 0x000000, 0x7F00FE, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        static_cast<Uint32*>(c->pixels)[(i / 3) * c->pitch / 4 + i % 3] = colours[i];
    return c;
}

Uint32 faded(Uint32 rgb, int cutoff) {
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int v = int(rgb >> shift & 0xFF) - cutoff;
        out |= Uint32(std::max(v, 0)) << shift;
    }
    return out;
}

class ThresholdFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = makeScreen();
        // Outside the castle a value that lives only in the pixel's fourth
        // byte: the fade treats that byte like any other.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                static_cast<Uint32*>(screen->pixels)[y * 640 + x] = 0xC8000000u;
        media.castle = castlePicture();
        fade = new ThresholdFade(Stage{screen, clock, media, testsupport::random()});
    }
    void TearDown() override {
        delete fade;
        SDL_FreeSurface(media.castle);
        SDL_FreeSurface(screen);
    }
    SDL_Surface* screen = nullptr;
    FixedClock clock;
    MediaCatalogue media;
    ThresholdFade* fade = nullptr;
};

TEST_F(ThresholdFadeTest, SnapshotHoldsTheScreenWithTheCastle) {
    ASSERT_EQ(fade->byteCount, 640 * 480 * 4);
    EXPECT_EQ(rgbAt(screen, 0, 0), 0xC8C9FFu);
    // Later drawing does not reach the snapshot.
    SDL_FillRect(screen, nullptr, 0x123456);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) {
            Uint32 v;
            std::memcpy(&v, &fade->snapshot[(y * 640 + x) * 4], 4);
            if (x < 3 && y < 2)  // the castle's colour; its fourth byte is the blit's business
                ASSERT_EQ(v & 0xFFFFFFu, pixelAt(media.castle, x, y))
                    << "at (" << x << ", " << y << ")";
            else
                ASSERT_EQ(v, 0xC8000000u) << "at (" << x << ", " << y << ")";
        }
    EXPECT_TRUE(std::all_of(fade->work.begin(), fade->work.end(), [](Uint8 b) { return b == 0; }));
}

struct FadeCase {
    const char* name;
    std::vector<int> frameDeltas;
    int cutoffAfter;  // cutoff left for the next frame
    int cutoffShown;  // cutoff the last frame's threshold ran with
};

class FadeFrames : public ThresholdFadeTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeFrames, ShowsEachByteAboveThePreviousCutoff) {
    const FadeCase c = GetParam();
    for (int delta : c.frameDeltas) fade->drawFrame(delta);
    EXPECT_EQ(fade->cutoff, c.cutoffAfter);
    const Uint32 castle[6] = {0xC8C9FF, 0x010203, 0x808080, 0x000000, 0x7F00FE, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rgbAt(screen, i % 3, i / 3), faded(castle[i], c.cutoffShown))
            << "castle pixel " << i;
    EXPECT_EQ(pixelAt(screen, 400, 300), Uint32(std::max(200 - c.cutoffShown, 0)) << 24);
    EXPECT_EQ(pixelAt(screen, 639, 479), Uint32(std::max(200 - c.cutoffShown, 0)) << 24);
}

// 645 ms take the level to 200.96, 657 ms to 199.94: a byte of 200 stays dark
// at cutoff 200 and shows as 1 at 199, one frame after the cutoff fell.
INSTANTIATE_TEST_SUITE_P(
    Frames, FadeFrames,
    ::testing::Values(FadeCase{"first_frame_is_black", {0}, 256, 256},
                      FadeCase{"cutoff_falls_after_the_frame", {645}, 200, 256},
                      FadeCase{"cutoff_200_keeps_200_dark", {645, 0}, 200, 200},
                      FadeCase{"cutoff_199_shows_200_as_1", {657, 0}, 199, 199},
                      FadeCase{"in_small_steps", {600, 45, 12, 0}, 199, 199},
                      FadeCase{"level_stops_at_zero", {100000, 0}, 0, 0},
                      FadeCase{"complete_fade_stays", {3000, 0, 50, 0}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThresholdFadeTest, SteadyTenMillisecondFramesEndAtZero) {
    for (int i = 0; i < 300; ++i) fade->drawFrame(10);
    EXPECT_EQ(fade->cutoff, 0);
    EXPECT_GE(fade->level, 0.0);
    fade->drawFrame(10);
    EXPECT_EQ(fade->level, 0.0);
    EXPECT_EQ(fade->work, fade->snapshot);
}

// A page that fetches its pictures while the show runs builds the fade
// before the castle is in: the castle that comes later must give the very
// bytes of a fade built with it, the screen's fourth bytes included.
TEST(ThresholdFadeLateCastle, GivesTheFramesOfAFadeBuiltWithIt) {
    auto fourthBytes = [](SDL_Surface* screen) {
        for (int i = 0; i < 640 * 480; ++i) static_cast<Uint32*>(screen->pixels)[i] = Uint32(i % 251) << 24;
    };
    SDL_Surface* early = makeScreen();
    SDL_Surface* late = makeScreen();
    fourthBytes(early);
    fourthBytes(late);
    FixedClock clock;
    MediaCatalogue withCastle, without;
    withCastle.castle = castlePicture();
    ThresholdFade a(Stage{early, clock, withCastle, testsupport::random()});
    ThresholdFade b(Stage{late, clock, without, testsupport::random()});
    EXPECT_NE(a.snapshot, b.snapshot);
    without.castle = withCastle.castle;  // it comes in before the fade's first frame
    for (int delta : {0, 657, 0, 1200, 3000, 0}) {
        a.drawFrame(delta);
        b.drawFrame(delta);
        ASSERT_EQ(b.snapshot, a.snapshot) << "after a frame of " << delta << " ms";
        ASSERT_EQ(0, std::memcmp(late->pixels, early->pixels, 640 * 480 * 4)) << "after a frame of " << delta << " ms";
    }
    SDL_FreeSurface(withCastle.castle);
    SDL_FreeSurface(early);
    SDL_FreeSurface(late);
}

TEST(ThresholdFadePitch, PaddedRowsLeaveThePaddingAlone) {
    // A 5 x 4 screen whose rows are 32 bytes apart: 20 bytes of pixels and
    // 12 of padding, which holds 0xEE throughout.
    const int pitch = 32;
    std::vector<Uint8> memory(pitch * 4, 0xEE);
    for (int y = 0; y < 4; ++y) std::fill_n(&memory[y * pitch], 20, 0);
    testsupport::ensureSdl();
    SDL_Surface* screen = SDL_CreateRGBSurfaceFrom(memory.data(), 5, 4, 32, pitch, 0x00FF0000,
                                                   0x0000FF00, 0x000000FF, 0);
    ASSERT_NE(screen, nullptr);
    FixedClock clock;
    MediaCatalogue media;
    media.castle = castlePicture();
    ThresholdFade fade(Stage{screen, clock, media, testsupport::random()});
    EXPECT_EQ(fade.byteCount, 80);
    fade.drawFrame(3000);
    fade.drawFrame(0);

    const Uint32 castle[6] = {0xC8C9FF, 0x010203, 0x808080, 0x000000, 0x7F00FE, 0xFFFFFF};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(rgbAt(screen, x, y), x < 3 && y < 2 ? castle[y * 3 + x] : 0u)
                << "at (" << x << ", " << y << ")";
        for (int b = 20; b < pitch; ++b) ASSERT_EQ(memory[y * pitch + b], 0xEE) << "row " << y;
    }
    SDL_FreeSurface(screen);
    SDL_FreeSurface(media.castle);
}

}  // namespace
