// Loop mode: the show starts again when a play is over, as a fresh start
// does. Each play of a looping show must draw, byte for byte, the frames of
// a show freshly started with the same seed at the same clock reading
// (effects also read the clock itself, so the reading matters): anything a
// restart forgets (the demo clock, an effect's state, the seed) shows as a
// different frame.
#include "shell/ShowLoop.h"
#include "show/ShowRunner.h"
#include "support/BuildPaths.h"
#include "support/EffectFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SDL_Surface* loadOrStandIn(const char* path) {
    if (SDL_Surface* picture = loadPictureFile(path)) return picture;
    const int n = int(std::strlen(path) % 32) + 1;
    return fixtures::taggedPicture(20 + 9 * n, 10 + 7 * n, Uint8(n));
}

constexpr unsigned seed = 4242;

// Demo times of the frames of one play: every 250 ms, the last millisecond
// before its end and its end itself, and one more that a play never reaches.
std::vector<Sint32> playTimes() {
    std::vector<Sint32> times;
    for (Sint32 t = 250; t < script::showEnd; t += 250) times.push_back(t);
    for (Sint32 t : {script::showEnd - 1, script::showEnd, script::showEnd + 250}) times.push_back(t);
    return times;
}

// What happened around one frame.
struct Step {
    Sint32 demoTime;     // the frame's demo time
    std::uint64_t hash;  // the frame's pixels
    bool restarted;      // the loop started the next play after this frame
};

// The frames of a show started afresh with `seed` at clock reading
// `startTicks`, up to the end of its first play.
std::vector<std::uint64_t> freshPlay(Uint32 startTicks) {
    testsupport::ensureSdl();
    OffscreenPlayer player(buildpaths::mediaDir, loadOrStandIn);
    player.ticksAtZero = startTicks;
    player.begin(seed);
    std::vector<std::uint64_t> hashes;
    for (const Sint32 t : playTimes()) {
        if (t > script::showEnd) break;
        player.drawFrame(t);
        hashes.push_back(show::frameHash(player.screen()));
    }
    return hashes;
}

TEST(ShowLoop, EachPlayStartsAtTheEndOfTheLastAsAFreshStartWithItsMusic) {
    std::vector<std::vector<Step>> plays(3);
    std::vector<Uint32> playStarts;
    int seeds = 0, musicStarts = 0;
    {
        testsupport::ensureSdl();
        OffscreenPlayer player(buildpaths::mediaDir, loadOrStandIn);
        player.ticksAtZero = 7000;  // the players' clock does not start at 0
        player.begin(seed);
        ShowLoop loop(player.show(), [&] { player.random().seed(seed); ++seeds; }, [&] { ++musicStarts; });

        for (auto& play : plays) {
            const Uint32 playStart = player.clock().now;  // where start-up or the last restart read it
            playStarts.push_back(playStart);
            player.ticksAtZero = playStart;
            for (const Sint32 t : playTimes()) {
                const FrameTime frame = player.drawFrame(t);
                const std::uint64_t shown = show::frameHash(player.screen());
                const int musicBefore = musicStarts;
                const bool restarted = loop.afterFrame(frame);
                play.push_back({frame.demoTime, shown, restarted});
                ASSERT_EQ(musicStarts - musicBefore, restarted ? 1 : 0) << "at demo time " << frame.demoTime;
                if (restarted) break;
            }
        }
    }

    EXPECT_EQ(seeds, 3);
    EXPECT_EQ(musicStarts, 3);
    for (size_t p = 0; p < plays.size(); ++p) {
        const auto& play = plays[p];
        // A play ends with the frame at its end, not a frame earlier or later.
        ASSERT_EQ(play.size(), playTimes().size() - 1) << "play " << p + 1;
        EXPECT_EQ(play.back().demoTime, script::showEnd) << "play " << p + 1;
        EXPECT_TRUE(play.back().restarted);
        EXPECT_FALSE(play[play.size() - 2].restarted);
        if (p == 0) continue;
        // From the eyes on, the frames of a fresh start at the same moment.
        const std::vector<std::uint64_t> fresh = freshPlay(playStarts[p]);
        for (size_t i = 0; i < play.size(); ++i)
            ASSERT_EQ(play[i].hash, fresh[i]) << "play " << p + 1 << " at demo time " << play[i].demoTime;
    }
}

}  // namespace
