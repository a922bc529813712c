// Preparing one picture for drawing (preparePicture, draw/PreparedBlit.h):
// the work each picture costs when it joins the show. In the web player it
// runs on the page's thread as a picture arrives while the show plays, so on
// a slow phone it is frames not drawn. The pictures are screen-sized ones,
// with alpha (scr2, witch_big) and opaque (1373936, the castle). Needs the
// generated media folder (MURKWEN_MEDIA_DIR, or the folder the build
// generates); without it the benchmark says so and skips.
#include "draw/PreparedBlit.h"
#include "shell/PictureFile.h"
#include "support/BuildPaths.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

void PreparePicture(benchmark::State& state, const char* file) {
    const std::string path = std::string(buildpaths::benchMediaFolder()) + "/" + file;
    SDL_Surface* picture = loadRegularPictureFile(path.c_str());
    if (!picture) {
        state.SkipWithError(("no picture " + path).c_str());
        return;
    }
    // Each preparation replaces the last; the picture stays prepared (and
    // so kept) to the end of the run, as in the demo.
    for (auto _ : state) benchmark::DoNotOptimize(preparePicture(picture));
    SDL_FreeSurface(picture);
}

}  // namespace

BENCHMARK_CAPTURE(PreparePicture, scr2, "scr2.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreparePicture, witch_big, "witch_big.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreparePicture, picture_1373936, "1373936.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PreparePicture, castle, "castle.png")->Unit(benchmark::kMillisecond);
