// The cost of drawing the picture into a video surface of the display's
// size, once a frame (SDL then uploads and shows that surface as it is):
// by whole pixels (3 x 3 on 2560 x 1440), and sharply scaled where whole
// pixels would leave too much unused (enlarged 3 times and scaled down to
// 1440 x 1080 on 1920 x 1080, 2 times to 1024 x 768 on 1024 x 768).
// Goal for the sharp scale at 1920 x 1080: at most 1.5 ms on one core.
#include "shell/ScreenFit.h"
#include "shell/SharpScale.h"
#include "shell/WholePixels.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ScreenFit(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    SDL_Surface* picture = testsupport::makeScreen(640, 480);
    // A picture of many colours, as the show's: the copy does not look at them.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] = Uint32(x * 7919 + y * 104729);
    SDL_Surface* video = testsupport::makeScreen(width, height);
    const ScreenFit fit = fitScreen(width, height);
    SharpScale sharp(fit);
    for (auto _ : state) {
        if (fit.kind == FitKind::wholePixels)
            copyWholePixels(picture, video, fit);
        else
            sharp.draw(picture, video);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(fit.kind == FitKind::wholePixels ? "whole " : "sharp ") + std::to_string(fit.factor) +
                   "x to " + std::to_string(fit.picture.w) + " x " + std::to_string(fit.picture.h));
    SDL_FreeSurface(picture);
    SDL_FreeSurface(video);
}
BENCHMARK(BM_ScreenFit)
    ->Args({1920, 1080})
    ->Args({1024, 768})
    ->Args({1366, 768})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
