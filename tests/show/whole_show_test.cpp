// The whole show, headless, from the first eyes to the endless beams: the
// random draws of every frame, the scene bounds, the independence of the
// show from the time-of-day seed, and runs with media missing.
#include "show/ShowRunner.h"

#include "media/MediaManifest.h"
#include "show/GoldenMedia.h"
#include "support/BuildPaths.h"
#include "support/EffectFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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
SDL_Surface* loadOrStandIn(const char* path) {
    if (SDL_Surface* picture = loadPictureFile(path)) return picture;
    const int n = int(std::strlen(path) % 32) + 1;
    return fixtures::taggedPicture(20 + 9 * n, 10 + 7 * n, Uint8(n));
}

// One frame of the default show started with the time-of-day seed 1111.
struct DefaultFrame {
    Sint32 demoTime;                // ms
    std::uint64_t draws;            // random numbers drawn in the frame
    show::FlockMove move;           // what the witches did
    std::uint64_t hash;             // the picture
    std::array<int, 10> witches;    // the flock's columns after the frame
};

// The default show with seed 1111, played once per test process: both tests
// below compare their own run with it.
const std::vector<DefaultFrame>& defaultShow() {
    static const std::vector<DefaultFrame> frames = [] {
        std::vector<DefaultFrame> played;
        show::ShowRun run;
        run.run(buildpaths::mediaDir, loadOrStandIn, 1111, show::frameTimes(showStep),
                [&](size_t, Sint32 t, std::uint64_t draws, show::FlockMove m) {
                    played.push_back({t, draws, m, show::frameHash(run.screen),
                                      show::flockColumns(run.timeline->witchFlock())});
                });
        return played;
    }();
    return frames;
}

TEST(WholeShow, EveryFrameDrawsItsShareAndTheShowIsAlikeInEveryRunAfterTheEyes) {
    const std::vector<Sint32> times = show::frameTimes(showStep);
    std::map<int, std::set<std::uint64_t>> drawsSeen;   // per scene
    std::map<int, std::set<bool>> flockSeen;            // per scene: drawn or not
    std::map<int, int> frames;                          // per scene

    const std::vector<DefaultFrame>& first = defaultShow();
    ASSERT_EQ(first.size(), times.size());
    for (const DefaultFrame& f : first) {
        const int scene = SceneTimeline::sceneAt(f.demoTime);
        ASSERT_EQ(show::checkDraws(scene, f.draws, f.move), "") << "at demo time " << f.demoTime;
        drawsSeen[scene].insert(f.draws - (f.move.moved ? f.move.wraps : 0));
        flockSeen[scene].insert(f.move.moved);
        ++frames[scene];
    }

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
    second.run(buildpaths::mediaDir, loadOrStandIn, 2222, times, [&](size_t i, Sint32 t, std::uint64_t draws, show::FlockMove m) {
        const int scene = SceneTimeline::sceneAt(t);
        ASSERT_EQ(show::checkDraws(scene, draws, m), "") << "at demo time " << t;
        const bool same = show::frameHash(second.screen) == first[i].hash;
        if (scene >= 3) ASSERT_TRUE(same) << "frame at demo time " << t;
        else if (!same) ++eyeFramesDiffering;
    });
    EXPECT_GT(eyeFramesDiffering, frames[1] / 2);
}

// The gentle mode shows held choices and softer beams, but draws every
// number the default show draws, frame by frame: the witches, which draw on
// wrapping, stand where they stand in the default show, and the scenes it
// leaves alone are the default show's pixel for pixel.
TEST(WholeShow, GentleModeDrawsTheDefaultNumbersAndChangesOnlyItsOwnScenes) {
    const std::vector<Sint32> times = show::frameTimes(showStep);
    const std::vector<DefaultFrame>& plain = defaultShow();
    ASSERT_EQ(plain.size(), times.size());

    std::map<int, int> framesChanged;  // per scene
    show::ShowRun gentle;
    gentle.gentle = true;
    gentle.run(buildpaths::mediaDir, loadOrStandIn, 1111, times, [&](size_t i, Sint32 t, std::uint64_t draws, show::FlockMove) {
        const int scene = SceneTimeline::sceneAt(t);
        ASSERT_EQ(draws, plain[i].draws) << "at demo time " << t;
        ASSERT_EQ(show::flockColumns(gentle.timeline->witchFlock()), plain[i].witches) << "at demo time " << t;
        const bool changed = show::frameHash(gentle.screen) != plain[i].hash;
        const bool own = scene == 4 || scene == 5 || scene >= 9;
        if (!own) {
            ASSERT_FALSE(changed) << "scene " << scene << " at demo time " << t;
        }
        framesChanged[scene] += changed;
    });
    for (int scene : {4, 5, 9, 10, 11, 12, 13, 14, 15}) EXPECT_GT(framesChanged[scene], 10) << "scene " << scene;
}

// The gentle mode is one switch, thrown at any time: after the start-up,
// while a play runs (from the next frame on) or for the next play. From then
// on the frames are those of a show played in the new mode from the start,
// as every number is drawn alike in both modes and a held choice is taken
// afresh at the start of each span. (Thrown within a span, the frames differ
// until its end.) One case runs to the closing beams, which the gentle mode
// builds when it is first switched on; the others end after the credits.
TEST(WholeShow, TheGentleSwitchTakesEffectWheneverItIsThrown) {
    const std::vector<Sint32> times = show::frameTimes(3 * showStep);  // a coarser step: seven runs
    // On the grid of both builds, in the title page, at the start of a span.
    constexpr Sint32 midPlay = 36000;
    static_assert(midPlay % (9 * 16) == 0 && midPlay % gentle::holdMs == 0);
    ASSERT_EQ(SceneTimeline::sceneAt(midPlay), 4);

    std::map<bool, std::vector<std::uint64_t>> played;  // each mode's frames, from the start
    for (const bool gentle : {false, true}) {
        show::ShowRun run;
        run.gentle = gentle;
        run.run(buildpaths::mediaDir, loadOrStandIn, 1111, times, [&](size_t, Sint32, std::uint64_t, show::FlockMove) {
            played[gentle].push_back(show::frameHash(run.screen));
        });
    }
    ASSERT_EQ(played[false].size(), times.size());
    ASSERT_NE(played[false], played[true]);

    struct Case {
        const char* name;
        bool from, to;   // the mode the player begins in, the mode switched to
        Sint32 at;       // the demo time of the frame before which it is switched
        bool nextPlay;   // switched there in a first play, then a second is begun and checked
        Sint32 checkTo;  // the last demo time checked
    };
    const Case cases[] = {
        {"on after the start-up", false, true, times.front(), false, show::showEnd},
        {"on while the title page shows", false, true, midPlay, false, script::endOf(5)},
        {"off while the title page shows", true, false, midPlay, false, script::endOf(5)},
        {"on for the next play", false, true, midPlay, true, script::endOf(5)},
        {"off for the next play", true, false, midPlay, true, script::endOf(5)},
    };
    for (const Case& c : cases) {
        OffscreenPlayer player(buildpaths::mediaDir, loadOrStandIn);
        player.switchGentle(c.from);
        player.begin(1111);
        if (c.nextPlay) {
            for (size_t i = 0; times[i] < c.at; ++i) player.drawFrame(times[i]);
            player.switchGentle(c.to);
            player.begin(1111);
        }
        for (size_t i = 0; i < times.size() && times[i] <= c.checkTo; ++i) {
            if (!c.nextPlay && times[i] == c.at) player.switchGentle(c.to);
            player.drawFrame(times[i]);
            const bool switched = c.nextPlay || times[i] >= c.at;
            ASSERT_EQ(show::frameHash(player.screen()), played[switched ? c.to : c.from][i])
                << c.name << ": scene " << SceneTimeline::sceneAt(times[i]) << " at demo time " << times[i];
        }
    }
}

// A player that fetches the pictures while the show runs hands each one over
// by its time in the script's table, and only then: the frames are those of
// the show that had every picture from the start, in both modes. (A time in
// the table later than the picture's first use shows as a frame without it.)
TEST(WholeShow, PicturesHandedOverByTheirFirstDrawnTimesGiveTheSameFrames) {
    const std::string folder = testsupport::makeTempDir("arriving");
    golden::writeFixtureMedia(folder, {std::begin(media::pictureFiles), std::end(media::pictureFiles)},
                              media::glyphSheetFile);
    // The demo time the show has reached; a picture is readable from its time on.
    static Sint32 now = 0;
    const PictureLoader arriving = [](const char* path) -> SDL_Surface* {
        for (int i = 0; i < media::pictureCount; ++i) {
            const std::string file = media::pictureFiles[i];
            const std::string name = path;
            if (name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0 &&
                name[name.size() - file.size() - 1] == '/' && now < script::firstDrawn(media::Picture(i)))
                return nullptr;
        }
        return loadPictureFile(path);
    };
    const std::vector<Sint32> times = show::frameTimes(3 * showStep);  // four runs: a coarser step
    for (const bool gentle : {false, true}) {
        std::vector<std::uint64_t> hashes;
        show::ShowRun whole;
        whole.gentle = gentle;
        whole.run(folder, loadPictureFile, 1111, times, [&](size_t, Sint32, std::uint64_t, show::FlockMove) {
            hashes.push_back(show::frameHash(whole.screen));
        });

        now = 0;
        int arrived = 0;
        show::ShowRun late;
        late.gentle = gentle;
        late.beforeFrame = [&](Show& show, Sint32 t) {
            now = t;
            arrived += show.loadMissingPictures();
        };
        late.run(folder, arriving, 1111, times, [&](size_t i, Sint32 t, std::uint64_t, show::FlockMove) {
            ASSERT_EQ(show::frameHash(late.screen), hashes[i])
                << (gentle ? "gentle: " : "") << "scene " << SceneTimeline::sceneAt(t) << " at demo time " << t;
        });
        // Everything but the pictures needed at the start came in on the way.
        int atStart = 0;
        for (int i = 0; i < media::pictureCount; ++i) atStart += script::firstDrawn(media::Picture(i)) == 0;
        EXPECT_EQ(arrived, media::pictureCount - atStart);
    }
}

// With media missing the show still runs its whole script and draws its
// share of numbers in every frame.
class MissingMedia : public ::testing::TestWithParam<bool> {};

TEST_P(MissingMedia, TheWholeScriptRunsWithoutThePictures) {
    const bool glyphSheet = GetParam();
    const std::string folder = testsupport::makeTempDir("nomedia");  // all twenty-one pictures missing
    if (glyphSheet) fixtures::writeMarkerGlyphSheet(folder);
    show::ShowRun run;
    int frames = 0;
    run.run(folder, loadPictureFile, 77, show::frameTimes(97), [&](size_t, Sint32 t, std::uint64_t draws, show::FlockMove m) {
        ASSERT_EQ(show::checkDraws(SceneTimeline::sceneAt(t), draws, m), "") << "at " << t;
        ++frames;
    });
    EXPECT_GT(frames, 1900);
}

INSTANTIATE_TEST_SUITE_P(GlyphSheet, MissingMedia, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "present" : "missing"; });

}  // namespace
