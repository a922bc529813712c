// What one frame of each scene costs to draw, with the real media, against a
// floor measured in the same run.
//
// The floor R is the story scene's mandatory share of the shared random
// generator: the fire's 100,478 draws and the beams' two, 100,480 in all,
// with nothing else. No drawing can make the story scene cheaper than R, so
// every scene is reported as a multiple of it. Goal: the story scene within
// 1.15 R, every other scene within 0.5 R.
//
// The show is played as the capture tool plays it: from demo time 0, on a
// fixed-step clock at 60 frames per second, off-screen, without a flip (under
// the dummy video driver a flip is a software copy that says nothing about
// the drawing). Each scene's benchmark continues the one show up to its scene
// untimed, then times every frame of the scene on its own (thread CPU time)
// and reports the median; a filter that skips scenes only costs the
// untimed frames in between.
//
// The machine may be shared, and its pace changes over a run. So R is also
// measured within each scene, after every eighth frame, and each scene is
// compared with the R of its own stretch. Those draws come from a generator
// state of their own (setstate), so the show's random sequence is untouched.
#include "draw/RandomSource.h"
#include "tools/render/ShowContactSheet.h"
#include "tools/render/FrameSchedule.h"
#include "tools/render/ShowCapture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int fps = 60;  // frames per second of demo time
constexpr int storyScene = 7;
// The scenes' spans are the script's (show/Script.h); the last scene, which
// never ends, is measured up to the contact sheet's end for it, 190000 ms.

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The one show all scene benchmarks play, and where it stands.
struct PlayedShow {
    std::unique_ptr<ShowCapture> show;
    long long nextFrame = 0;  // frame to draw next
};

PlayedShow& playedShow() {
    static PlayedShow played;
    return played;
}

const char* mediaFolder() {
    const char* folder = std::getenv("MURKWEN_MEDIA_DIR");
    return folder ? folder : MURKWEN_MEDIA_DIR;
}

double floorSeconds = 0;           // R, median seconds per frame, measured on its own
double sceneSeconds[16] = {};      // median seconds per frame of scene i (1-15)
double sceneFloorSeconds[16] = {}; // median R measured within scene i
long long sceneFrames[16] = {};    // frames measured of scene i

// R once: the draws alone, in the story frame's order and ranges, from the
// floor's own generator state. Returns thread CPU seconds.
double timeFloorOnce() {
    static char floorState[256];
    static bool seeded = false;
    char* showState = seeded ? setstate(floorState) : initstate(1, floorState, sizeof floorState);
    seeded = true;
    RandomSource random;  // the C library's generator, as the show draws
    int sink = 0;
    const double start = threadSeconds();
    for (int x = 1; x <= 638; ++x) sink += random.between(0, 255);
    for (int cell = 0; cell < 78 * 640; ++cell) {
        sink += random.between(1, 4);
        sink += random.between(2, 6);
    }
    sink += random.between(40, 600);
    sink += random.between(40, 440);
    const double seconds = threadSeconds() - start;
    benchmark::DoNotOptimize(sink);
    setstate(showState);
    return seconds;
}

void BM_RandomFloor(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) samples.push_back(timeFloorOnce());
    floorSeconds = median(samples);
    state.counters["median_ms"] = floorSeconds * 1e3;
}
BENCHMARK(BM_RandomFloor)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_Scene(benchmark::State& state) {
    const int scene = int(state.range(0));
    const FrameSchedule schedule{fps};
    const long long first = schedule.firstAtOrAfter(script::startOf(scene));
    const long long end = schedule.firstAtOrAfter(ShowContactSheet::endOf(scene));
    PlayedShow& played = playedShow();
    if (!played.show || played.nextFrame > first) {
        played.show.reset();  // effects go before a new start-up re-seeds and rebuilds them
        std::string error;
        played.show = ShowCapture::start(mediaFolder(), 20061031, error);
        if (!played.show) {
            state.SkipWithError(error.c_str());
            return;
        }
        played.nextFrame = 0;
    }
    for (; played.nextFrame < first; ++played.nextFrame) played.show->drawFrame(schedule.timeOf(played.nextFrame));

    std::vector<double> samples, floors;
    for (auto _ : state) {
        // One pass over the whole scene per iteration; a frame is timed alone.
        for (; played.nextFrame < end; ++played.nextFrame) {
            const double start = threadSeconds();
            played.show->drawFrame(schedule.timeOf(played.nextFrame));
            samples.push_back(threadSeconds() - start);
            if (samples.size() % 8 == 1) floors.push_back(timeFloorOnce());
        }
    }
    sceneSeconds[scene] = median(samples);
    sceneFloorSeconds[scene] = median(floors);
    sceneFrames[scene] = (long long)samples.size();
    state.counters["median_ms"] = sceneSeconds[scene] * 1e3;
    state.counters["R_ms"] = sceneFloorSeconds[scene] * 1e3;
    state.counters["x_R"] = sceneSeconds[scene] / sceneFloorSeconds[scene];
}
BENCHMARK(BM_Scene)->DenseRange(1, 15)->Iterations(1)->Unit(benchmark::kMillisecond);

void printSummary() {
    if (floorSeconds > 0) std::printf("\nR (100,480 draws alone), on its own: %.3f ms\n", floorSeconds * 1e3);
    std::printf("scene  frames  median ms  R in scene ms   x R   goal   met\n");
    for (int s = 1; s <= 15; ++s) {
        if (sceneFrames[s] == 0) continue;
        const double ratio = sceneSeconds[s] / sceneFloorSeconds[s];
        const double goal = s == storyScene ? 1.15 : 0.5;
        std::printf("%5d  %6lld  %9.3f  %13.3f  %5.2f  %5.2f   %s\n", s, sceneFrames[s], sceneSeconds[s] * 1e3,
                    sceneFloorSeconds[s] * 1e3, ratio, goal, ratio <= goal ? "yes" : "NO");
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
