// A play begun mid-show (a player's jump to a scene or a moment): the frame
// there is the kind of frame a viewer who had watched from the start sees,
// and far from what the freshly built effects would show at that time.
#include "show/ShowRunner.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// The demo times checked, where the effects' state shapes the whole
// picture: the eyes fleeing over the fading castle, the castle faded in, the
// story risen over a burning fire, the closing beams over a smeared picture.
// (The witches' places depend on the random numbers, and the mixed scenes'
// pictures on the coins, so their frames are not comparable pixel by pixel.)
// The sanitizer build, several times slower, checks the first two only.
#if defined(__SANITIZE_ADDRESS__)
const std::vector<Sint32> moments = {12600, 20000};
#else
const std::vector<Sint32> moments = {12600, 20000, 100000, 187000};
#endif

constexpr unsigned timeOfDaySeed = 1111;  // the eyes' places, alike in both plays

// Mean difference of two frames, over the three colour channels, 0-255.
double meanDifference(SDL_Surface* a, SDL_Surface* b) {
    double sum = 0;
    for (int y = 0; y < a->h; ++y) {
        const Uint8* p = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const Uint8* q = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x)
            if (x % 4 != 3) sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(a->w) * a->h * 3);
}

// The frame at `moment` of a show begun there: `prepared`, with restartAt;
// else with the effects as built and the clock simply reading the moment
// (the first frame's delta is then the whole time).
void frameBegunAt(SDL_Surface* screen, Sint32 moment, bool prepared) {
    OffscreenPlayer player(buildpaths::mediaDir);
    player.begin(timeOfDaySeed);
    player.begin(timeOfDaySeed, prepared ? moment : 0);
    player.drawFrame(moment);
    SDL_BlitSurface(player.screen(), nullptr, screen, nullptr);
}

TEST(RestartAt, TheFrameAtAMomentIsLikeTheOneAPlayFromTheStartShows) {
    // From the start at 60 frames a second, keeping the frame at each moment.
    std::map<Sint32, SDL_Surface*> watched;
    {
        show::ShowRun run;
        std::vector<Sint32> times;
        for (long long k = 1; k * 1000 / 60 <= moments.back(); ++k) times.push_back(Sint32(k * 1000 / 60));
        for (Sint32 m : moments) times.push_back(m);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        run.run(buildpaths::mediaDir, loadPictureFile, timeOfDaySeed, times, [&](size_t, Sint32 t, std::uint64_t, show::FlockMove) {
            for (Sint32 m : moments)
                if (t == m) {
                    watched[m] = testsupport::makeScreen();
                    SDL_BlitSurface(run.screen, nullptr, watched[m], nullptr);
                }
        });
    }
    ASSERT_EQ(watched.size(), moments.size());

    for (Sint32 moment : moments) {
        SDL_Surface* jumped = testsupport::makeScreen();
        SDL_Surface* unprepared = testsupport::makeScreen();
        frameBegunAt(jumped, moment, true);
        frameBegunAt(unprepared, moment, false);
        const double near = meanDifference(jumped, watched[moment]);
        const double far = meanDifference(unprepared, watched[moment]);
        EXPECT_LT(near * 3, far) << "demo time " << moment << ": " << near << " from the watched frame, "
                                 << far << " without preparing";
        if (std::getenv("MURKWEN_KEEP_RESTART_FRAMES")) {
            const std::string name = "restart-at-" + std::to_string(moment);
            SDL_SaveBMP(jumped, (name + "-jumped.bmp").c_str());
            SDL_SaveBMP(watched[moment], (name + "-watched.bmp").c_str());
            SDL_SaveBMP(unprepared, (name + "-unprepared.bmp").c_str());
        }
        SDL_FreeSurface(jumped);
        SDL_FreeSurface(unprepared);
        SDL_FreeSurface(watched[moment]);
    }
}

// At demo time 0 a restart there is a restart: the same frames, byte for byte.
TEST(RestartAt, TimeZeroIsAPlainRestart) {
    std::vector<std::uint64_t> hashes[2];
    for (int way = 0; way < 2; ++way) {
        testsupport::ensureSdl();
        OffscreenPlayer player(buildpaths::mediaDir);
        player.begin(5);
        for (Sint32 t = 0; t < 1000; t += 100) player.drawFrame(t);
        player.random().seed(5);
        player.clock().now = 0;
        if (way == 0) player.show().restart();
        else player.show().restartAt(0);
        for (Sint32 t = 0; t < 13000; t += 250) {
            player.drawFrame(t);
            hashes[way].push_back(show::frameHash(player.screen()));
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
