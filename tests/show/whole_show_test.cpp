// The whole show, headless, from the first eyes to the endless beams: the
// random draws of every frame, the scene bounds, the independence of the
// show from the time-of-day seed, and runs with media missing.
#include "show/ShowRunner.h"

#include "support/EffectFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The step of the fixed clock. The sanitizer build runs every third frame
// time only, to stay within a few minutes; the bound frames run in both.
#if defined(__SANITIZE_ADDRESS__)
constexpr Sint32 showStep = 48;
#else
constexpr Sint32 showStep = 16;
#endif

// The generated media, with a fixture picture standing in for any that the
// media generator has not made, so every effect has something to draw.
const MediaCatalogue& showMedia() {
    static MediaCatalogue media = [] {
        MediaCatalogue m;
        m.loadPictures(MURKWEN_MEDIA_DIR);
        SDL_Surface** all[] = {&m.eyes,  &m.match,          &m.litMatch,       &m.castle,
                               &m.bat,   &m.asciiArt,       &m.logo,           &m.fladder,
                               &m.witchSmall, &m.witchBig,  &m.frame,          &m.batBackdrop,
                               &m.creditGraphics, &m.creditProgramming, &m.creditMusic,
                               &m.chickenCorpse, &m.scr1,   &m.scr2,           &m.scr3,
                               &m.scr4,  &m.scr5};
        int n = 0;
        for (SDL_Surface** p : all) {
            ++n;
            if (!*p) *p = fixtures::taggedPicture(20 + 9 * n, 10 + 7 * n, Uint8(n));
        }
        return m;
    }();
    return media;
}

TEST(WholeShow, EveryFrameDrawsItsShareAndTheShowIsAlikeInEveryRunAfterTheEyes) {
    const MediaCatalogue& media = showMedia();
    std::vector<std::uint64_t> hashes;
    std::map<int, std::set<std::uint64_t>> drawsSeen;   // per scene
    std::map<int, std::set<bool>> flockSeen;            // per scene: drawn or not
    std::map<int, int> frames;                          // per scene

    show::ShowRun first;
    first.run(media, 1111, showStep, [&](size_t, Sint32 t, std::uint64_t draws, show::FlockMove m) {
        const int scene = SceneTimeline::sceneAt(t);
        ASSERT_EQ(show::checkDraws(scene, draws, m), "") << "at demo time " << t;
        drawsSeen[scene].insert(draws - (m.moved ? m.wraps : 0));
        flockSeen[scene].insert(m.moved);
        ++frames[scene];
        hashes.push_back(show::frameHash(first.screen));
    });
    if (HasFatalFailure()) return;

    // Every scene ran, and the coins and gates came out both ways.
    for (int scene = 1; scene <= 15; ++scene) EXPECT_GT(frames[scene], 2) << "scene " << scene;
    EXPECT_EQ(drawsSeen[4], (std::set<std::uint64_t>{3, 5}));
    EXPECT_EQ(drawsSeen[5], (std::set<std::uint64_t>{19, 21}));
    for (int scene = 9; scene <= 14; ++scene)
        EXPECT_EQ(flockSeen[scene], (std::set<bool>{false, true})) << "scene " << scene;
    for (int scene : {10, 12, 14}) EXPECT_GE(drawsSeen[scene].size(), 3u) << "scene " << scene;

    // A second run from another time of day: the eyes lie elsewhere, all
    // the rest is the same frame for frame.
    int eyeFramesDiffering = 0;
    show::ShowRun second;
    second.run(media, 2222, showStep, [&](size_t i, Sint32 t, std::uint64_t draws, show::FlockMove m) {
        const int scene = SceneTimeline::sceneAt(t);
        ASSERT_EQ(show::checkDraws(scene, draws, m), "") << "at demo time " << t;
        const bool same = show::frameHash(second.screen) == hashes[i];
        if (scene >= 3) ASSERT_TRUE(same) << "frame at demo time " << t;
        else if (!same) ++eyeFramesDiffering;
    });
    EXPECT_GT(eyeFramesDiffering, frames[1] / 2);
}

// With media missing the show still runs its whole script and draws its
// share of numbers in every frame.
class MissingMedia : public ::testing::TestWithParam<bool> {};

TEST_P(MissingMedia, TheWholeScriptRunsWithoutThePictures) {
    const bool glyphSheet = GetParam();
    MediaCatalogue media;  // all twenty-one pictures missing
    media.folder = testsupport::makeTempDir("nomedia");
    if (glyphSheet) fixtures::writeMarkerGlyphSheet(media.folder);
    show::ShowRun run;
    int frames = 0;
    run.run(media, 77, 97, [&](size_t, Sint32 t, std::uint64_t draws, show::FlockMove m) {
        ASSERT_EQ(show::checkDraws(SceneTimeline::sceneAt(t), draws, m), "") << "at " << t;
        ++frames;
    });
    EXPECT_GT(frames, 1900);
}

INSTANTIATE_TEST_SUITE_P(GlyphSheet, MissingMedia, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "present" : "missing"; });

}  // namespace
