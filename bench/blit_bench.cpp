// Drawing one prepared picture over the whole screen (preparedBlit,
// draw/PreparedBlit.h), the work of most of a frame in the show's mixed
// scenes (10 - 13): the flashes (scr1 - scr3, translucent over most of the
// screen, scr1 in thousands of short runs), the witches' picture, the bats'
// opaque backdrop, and those scenes' frame of a backdrop with a flash over
// it. Each repetition draws onto the same screen, so what was drawn before
// is in the caches as it is in the show. Needs the generated media folder
// (MURKWEN_MEDIA_DIR, or the folder the build generates); without it the
// benchmark says so and skips.
#include "draw/PreparedBlit.h"
#include "shell/PictureFile.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

SDL_Surface* preparedPicture(const char* file) {
    const std::string path = std::string(buildpaths::benchMediaFolder()) + "/" + file;
    SDL_Surface* picture = loadRegularPictureFile(path.c_str());
    if (picture) preparePicture(picture);
    return picture;
}

// Pictures drawn one after another, each whole at (0, 0), on a screen of
// many colours.
void PreparedBlit(benchmark::State& state, std::vector<const char*> files) {
    std::vector<SDL_Surface*> pictures;
    for (const char* file : files) {
        pictures.push_back(preparedPicture(file));
        if (!pictures.back()) {
            state.SkipWithError((std::string("no picture ") + file).c_str());
            for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
            return;
        }
    }
    SDL_Surface* screen = testsupport::makeScreen(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch)[x] =
                Uint32(x * 7919 + y * 104729);
    for (auto _ : state) {
        for (SDL_Surface* p : pictures) preparedBlit(p, nullptr, screen, 0, 0);
        benchmark::ClobberMemory();
    }
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
    SDL_FreeSurface(screen);
}

}  // namespace

BENCHMARK_CAPTURE(PreparedBlit, scr1, {"scr1.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, scr2, {"scr2.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, scr3, {"scr3.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, witch_big, {"witch_big.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, backdrop_1373936, {"1373936.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, backdrop_then_scr1, {"1373936.png", "scr1.png"})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PreparedBlit, chicken_corpse, {"chicken_corpse.png"})->Unit(benchmark::kMicrosecond);
