// The cost of drawing the picture by whole pixels into a video surface of
// the display's size, once a frame: 2 x 2 on 1920 x 1080, 4 x 4 on
// 3840 x 2160 (SDL then uploads and shows that surface as it is).
#include "shell/ScreenFit.h"
#include "shell/WholePixels.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WholePixels(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    SDL_Surface* picture = testsupport::makeScreen(640, 480);
    SDL_Surface* video = testsupport::makeScreen(width, height);
    const ScreenFit fit = fitScreen(width, height);
    for (auto _ : state) {
        copyWholePixels(picture, video, fit);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(fit.scale) + "x");
    SDL_FreeSurface(picture);
    SDL_FreeSurface(video);
}
BENCHMARK(BM_WholePixels)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace
