#pragma once
// Runs the whole show off-screen on a fixed-step clock and checks, frame by
// frame, that each frame draws exactly the random numbers its scene allows.
#include "draw/RandomSource.h"
#include "effects/WitchFlock.h"
#include "show/OffscreenPlayer.h"
#include "show/SceneTimeline.h"
#include "show/Script.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace show {

constexpr Sint32 showEnd = 186500;  // a while into the endless last scene

// Demo times of the frames: every `step` ms from `step` on, plus the last
// millisecond before and the first of every scene bound.
inline std::vector<Sint32> frameTimes(Sint32 step) {
    std::set<Sint32> times;
    for (Sint32 t = step; t <= showEnd; t += step) times.insert(t);
    for (int scene = 1; scene < script::sceneCount; ++scene) {
        times.insert(script::endOf(scene) - 1);
        times.insert(script::endOf(scene));
    }
    return {times.begin(), times.end()};
}

// What the witches did in one frame.
struct FlockMove {
    bool moved = false;  // the flock was drawn (every witch moves 3-7 pixels)
    int wraps = 0;       // witches sent back to the left edge, one draw each
};

inline FlockMove flockMove(const std::array<int, 10>& before, const WitchFlock& after) {
    FlockMove m;
    for (int i = 0; i < 10; ++i) {
        if (after.witches[i].x != before[i]) m.moved = true;
        if (after.witches[i].x < before[i]) ++m.wraps;
    }
    return m;
}

inline std::array<int, 10> flockColumns(const WitchFlock& flock) {
    std::array<int, 10> xs;
    for (int i = 0; i < 10; ++i) xs[i] = flock.witches[i].x;
    return xs;
}

constexpr std::uint64_t beamDraws = 2;      // the light beams' two numbers
constexpr std::uint64_t fireDraws = 100478; // one update of the fire

// Empty when `draws` is what scene `scene` may draw in a frame where the
// flock did `m`; otherwise what went wrong. The witches' own draws (one per
// wrap) are known from the flock; the coins and cascades leave ranges.
inline std::string checkDraws(int scene, std::uint64_t draws, FlockMove m) {
    std::set<std::uint64_t> allowed;
    const std::uint64_t w = m.moved ? m.wraps : 0;
    auto allow = [&](std::initializer_list<std::uint64_t> values) {
        for (auto v : values) allowed.insert(v + w);
    };
    bool flockMayMove = false;
    switch (scene) {
        case 1: case 2: case 3: case 8: case 15:
            allow({beamDraws});
            break;
        case 4:  // the title's logo gate, and its jitter unless it drops out
            allow({1 + beamDraws, 3 + beamDraws});
            break;
        case 5:  // the title's draws plus eight items' jitter
            allow({17 + beamDraws, 19 + beamDraws});
            break;
        case 6:
            flockMayMove = true;
            if (!m.moved) return "scene 6 must draw the witches";
            allow({beamDraws});
            break;
        case 7:
            allow({fireDraws + beamDraws});
            break;
        case 9:  // one coin
            flockMayMove = true;
            allow({1});
            break;
        case 10: case 11:  // one coin, the flicker's 1 to 3
            flockMayMove = true;
            allow({2, 3, 4});
            break;
        case 12: case 13:  // one or two coins, the flicker's 1 to 3, the corpse coin
            flockMayMove = true;
            if (m.moved) allow({4, 5, 6});  // the witches take both coins of the choice
            else allow({3, 4, 5, 6});
            break;
        case 14:  // one or two coins, corpse coin, end coin, then 0 or 1 to 2
            flockMayMove = true;
            if (m.moved) allow({4, 5, 6});
            else allow({3, 4, 5, 6});
            break;
        default:
            return "no scene " + std::to_string(scene);
    }
    std::ostringstream out;
    if (m.moved && !flockMayMove) out << "the witches moved in scene " << scene << "; ";
    if (!allowed.count(draws)) out << "scene " << scene << " drew " << draws << " numbers";
    return out.str();
}

// One run of the show by the off-screen player, begun with the random source
// seeded with `timeOfDaySeed`; calls `onFrame` after every frame with the
// frame's number, demo time and draw count.
struct ShowRun {
    bool gentle = false;  // play the gentle mode
    SDL_Surface* screen = nullptr;            // the running player's, during run()
    const SceneTimeline* timeline = nullptr;  // the running show's, during run()
    // Called before each frame with the show and the frame's demo time.
    std::function<void(Show&, Sint32)> beforeFrame;

    template <typename OnFrame>
    void run(const std::string& mediaFolder, PictureLoader loader, unsigned timeOfDaySeed,
             const std::vector<Sint32>& times, OnFrame onFrame) {
        testsupport::ensureSdl();
        OffscreenPlayer player(mediaFolder, loader);
        ASSERT_NE(player.screen(), nullptr) << SDL_GetError();
        player.switchGentle(gentle);
        player.begin(timeOfDaySeed);
        screen = player.screen();
        timeline = &player.show().timeline();
        const RandomSource& random = player.random();
        for (size_t i = 0; i < times.size(); ++i) {
            if (beforeFrame) beforeFrame(player.show(), times[i]);
            const auto xs = flockColumns(timeline->witchFlock());
            const auto before = random.count();
            const FrameTime time = player.drawFrame(times[i]);
            onFrame(i, time.demoTime, random.count() - before, flockMove(xs, timeline->witchFlock()));
            if (::testing::Test::HasFatalFailure()) break;
        }
        screen = nullptr;
        timeline = nullptr;
    }
};

// A 64-bit hash of a frame's pixels (rows of whole 64-bit words, as the
// 640-pixel rows of the screen are).
inline std::uint64_t frameHash(SDL_Surface* s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x + 8 <= s->w * 4; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, 8);
            h = (h ^ word) * 1099511628211ull;
        }
    }
    return h;
}

}  // namespace show
