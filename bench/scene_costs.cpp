// What one frame of each scene costs to draw, with the real media, against a
// floor measured in the same run, over several passes of the whole show.
//
// The yardstick R is the story scene's share of the random numbers as the C
// library's rand gives them: the fire's 100,478 draws and the beams' two,
// 100,480 calls of rand, each scaled as sge_Random scales it, with nothing
// else. (The show itself draws from its own generator, draw/GlibcRandom.h,
// the same numbers without rand's lock and call; R' is those 100,480 draws
// as the show makes them, reported on a line of its own.) Every scene is
// reported as a multiple of R. Goal: the story scene within 0.3 R, every
// other scene within 0.12 R, as medians.
//
// The show is played as the capture tool plays it: from demo time 0, on a
// fixed-step clock at 60 frames per second, off-screen, without a flip (under
// the dummy video driver a flip is a software copy that says nothing about
// the drawing). Every frame is timed on its own (thread CPU time), and a
// scene's figure in one pass is the median of its frames.
//
// The machine may be shared, and its pace changes over a run. So R is also
// measured within each scene, after every eighth frame, and each scene is
// compared with the R of its own stretch. Those draws come from the C
// library's generator, which the show never touches.
//
// The full-screen sharp scale: after every eighth frame, that frame is also
// scaled sharply for a 1920 x 1080 display (enlarged 3 times and scaled
// down to 1440 x 1080, shell/SharpScale.h), the copy the native demo makes
// once a frame there, timed on its own and reported per scene beside the
// drawing. Goal: at most 1.5 ms.
//
// Passes: the show is played whole `--passes=N` times (default 5); each pass
// is one repetition of every scene's benchmark, so the library reports the
// median, mean, spread (stddev) and the min and max over the passes (the
// Time column; the CPU column holds whatever playing a pass cost the
// repetition that played it). A filter that picks scenes still plays whole
// passes.
#include "FrameTiming.h"
#include "draw/RandomSource.h"
#include "shell/ScreenFit.h"
#include "shell/SharpScale.h"
#include "show/OffscreenPlayer.h"
#include "show/Script.h"
#include "support/BuildPaths.h"
#include "tools/render/FrameSchedule.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int fps = 60;  // frames per second of demo time
constexpr int storyScene = 7;
constexpr double storyGoal = 0.3, otherGoal = 0.12;  // in R, medians
constexpr int floorDraws = 100480;  // the story frame's draws: the fire's 100,478, the beams' two
constexpr double sharpGoalMs = 1.5;  // the sharp scale to 1920 x 1080, median
// The scenes' spans are the script's (show/Script.h); the last scene, which
// never ends, is measured up to the end of one play, script::showEnd.
int sceneEnd(int scene) { return scene == script::sceneCount ? script::showEnd : script::endOf(scene); }

// R once: the draws alone, in the story frame's order and ranges, from the C
// library's rand. Returns thread CPU seconds.
double timeFloorOnce() {
    std::srand(1);
    const auto draw = [](int min, int max) { return RandomSource::scale(std::rand(), min, max); };
    int sink = 0;
    const double start = bench::threadSeconds();
    for (int x = 1; x <= 638; ++x) sink += draw(0, 255);
    for (int cell = 0; cell < 78 * 640; ++cell) {
        sink += draw(1, 4);
        sink += draw(2, 6);
    }
    sink += draw(40, 600);
    sink += draw(40, 440);
    const double seconds = bench::threadSeconds() - start;
    benchmark::DoNotOptimize(sink);
    return seconds;
}

// R' once: the same draws as the show makes them, from its own generator:
// the fire's a row at a time (Fire::update), the beams' one by one.
double timeGeneratorOnce() {
    static RandomSource random;  // the show's generator, a sequence of its own
    int numbers[1280];
    int sink = 0;
    const double start = bench::threadSeconds();
    random.rawBlock(numbers, 638);
    for (int x = 0; x < 638; ++x) sink += RandomSource::scale(numbers[x], 0, 255);
    for (int row = 0; row < 78; ++row) {
        random.rawBlock(numbers, 1280);
        for (int cell = 0; cell < 640; ++cell) {
            sink += RandomSource::scale(numbers[2 * cell], 1, 4);
            sink += RandomSource::scale(numbers[2 * cell + 1], 2, 6);
        }
    }
    sink += random.between(40, 600);
    sink += random.between(40, 440);
    const double seconds = bench::threadSeconds() - start;
    benchmark::DoNotOptimize(sink);
    return seconds;
}

// One whole pass of the show: per scene, the median frame and the median R
// of the scene's stretch, seconds.
struct Pass {
    double scene[script::sceneCount + 1] = {};
    double floor[script::sceneCount + 1] = {};
    double sharp[script::sceneCount + 1] = {};  // the sharp scale's median, seconds
    long long frames[script::sceneCount + 1] = {};
};

std::vector<Pass> passes;  // the passes played so far
std::string startError;    // why the show could not start, if it could not

// False, with startError set, when the show cannot start.
bool playPass(Pass& pass) {
    const FrameSchedule schedule{fps};
    OffscreenPlayer show(buildpaths::benchMediaFolder());
    if (!show.begin(20061031)) {
        startError = std::string("cannot make the off-screen screen: ") + SDL_GetError();
        return false;
    }
    const ScreenFit fit = fitScreen(1920, 1080);
    SharpScale sharp(fit);
    const SDL_PixelFormat* f = show.screen()->format;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> display(
        SDL_CreateRGBSurface(SDL_SWSURFACE, fit.videoWidth, fit.videoHeight, 32, f->Rmask, f->Gmask, f->Bmask, 0),
        SDL_FreeSurface);
    long long frame = 0;
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        const long long end = schedule.firstAtOrAfter(sceneEnd(scene));
        std::vector<double> samples, floors, sharps;
        for (; frame < end; ++frame) {
            const double start = bench::threadSeconds();
            show.drawFrame(Sint32(schedule.timeOf(frame)));
            samples.push_back(bench::threadSeconds() - start);
            if (samples.size() % 8 == 1) {
                floors.push_back(timeFloorOnce());
                const double scaled = bench::threadSeconds();
                sharp.draw(show.screen(), display.get());
                sharps.push_back(bench::threadSeconds() - scaled);
            }
        }
        pass.scene[scene] = bench::median(samples);
        pass.floor[scene] = bench::median(floors);
        pass.sharp[scene] = bench::median(sharps);
        pass.frames[scene] = (long long)samples.size();
    }
    return true;
}

// Repetition r of every scene's benchmark reads pass r, played on first
// need; null when the show cannot start.
const Pass* passFor(int scene) {
    static int repetitionsDone[script::sceneCount + 1] = {};
    const size_t r = size_t(repetitionsDone[scene]++);
    while (passes.size() <= r) {
        Pass pass;
        if (!playPass(pass)) return nullptr;
        passes.push_back(pass);
    }
    return &passes[r];
}

std::vector<double> floorAlone;  // R measured on its own, seconds, one per repetition
std::vector<double> generatorAlone, generatorRatio;  // R', seconds, and R'/R, one per repetition

void BM_RandomFloor(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) samples.push_back(timeFloorOnce());
    floorAlone.push_back(bench::median(samples));
    state.counters["median_ms"] = floorAlone.back() * 1e3;
}

// R' against an R timed beside it: one of each per iteration, in turn.
void BM_ShowGenerator(benchmark::State& state) {
    std::vector<double> samples, floors;
    for (auto _ : state) {
        samples.push_back(timeGeneratorOnce());
        floors.push_back(timeFloorOnce());
    }
    generatorAlone.push_back(bench::median(samples));
    generatorRatio.push_back(generatorAlone.back() / bench::median(floors));
    state.counters["median_ms"] = generatorAlone.back() * 1e3;
    state.counters["draws_per_s"] = floorDraws / generatorAlone.back();
    state.counters["x_R"] = generatorRatio.back();
}

void BM_Scene(benchmark::State& state) {
    const int scene = int(state.range(0));
    const Pass* played = passFor(scene);
    if (!played) {
        state.SkipWithError(startError.c_str());
        return;
    }
    const Pass& pass = *played;
    for (auto _ : state) state.SetIterationTime(pass.scene[scene]);
    state.counters["R_ms"] = pass.floor[scene] * 1e3;
    state.counters["x_R"] = pass.scene[scene] / pass.floor[scene];
    state.counters["frames"] = double(pass.frames[scene]);
    state.counters["sharp1080_ms"] = pass.sharp[scene] * 1e3;
}

double minOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void printSummary() {
    if (!floorAlone.empty())
        std::printf("\nR (100,480 draws alone), on its own: median %.3f ms, %.3f - %.3f ms over %zu runs\n",
                    bench::median(floorAlone) * 1e3, minOf(floorAlone) * 1e3, maxOf(floorAlone) * 1e3, floorAlone.size());
    if (!generatorAlone.empty())
        std::printf("R' (the same draws from the show's generator): median %.4f ms, %.0f million draws/s, "
                    "R'/R %.3f (%.3f - %.3f) over %zu runs\n",
                    bench::median(generatorAlone) * 1e3, floorDraws / bench::median(generatorAlone) / 1e6,
                    bench::median(generatorRatio), minOf(generatorRatio), maxOf(generatorRatio), generatorRatio.size());
    if (passes.empty()) return;
    std::printf("over %zu passes of the show: the median of the passes' medians, and their range\n", passes.size());
    std::printf("scene  frames  median ms  (min - max)        R ms    x R  (min - max)    goal  met\n");
    for (int s = 1; s <= script::sceneCount; ++s) {
        std::vector<double> ms, floors, ratios;
        for (const Pass& p : passes) {
            if (p.frames[s] == 0) continue;
            ms.push_back(p.scene[s] * 1e3);
            floors.push_back(p.floor[s] * 1e3);
            ratios.push_back(p.scene[s] / p.floor[s]);
        }
        if (ms.empty()) continue;
        const double goal = s == storyScene ? storyGoal : otherGoal;
        const double ratio = bench::median(ratios);
        std::printf("%5d  %6lld  %9.3f  (%.3f - %.3f)  %6.3f  %5.2f  (%.2f - %.2f)  %4.2f  %s\n", s,
                    passes.front().frames[s], bench::median(ms), minOf(ms), maxOf(ms), bench::median(floors), ratio,
                    minOf(ratios), maxOf(ratios), goal, ratio <= goal ? "yes" : "NO");
    }
    std::vector<double> sharps;
    for (const Pass& p : passes)
        for (int s = 1; s <= script::sceneCount; ++s)
            if (p.frames[s]) sharps.push_back(p.sharp[s] * 1e3);
    const double sharpMs = bench::median(sharps);
    std::printf("sharp scale to 1920 x 1080 (1440 x 1080, enlarged 3 times), a frame: median %.3f ms, "
                "%.3f - %.3f ms over the scenes and passes; goal %.1f ms: %s\n",
                sharpMs, minOf(sharps), maxOf(sharps), sharpGoalMs, sharpMs <= sharpGoalMs ? "yes" : "NO");
}

// Spread statistics over the repetitions, beside the library's mean, median and stddev.
double statMin(const std::vector<double>& v) { return minOf(v); }
double statMax(const std::vector<double>& v) { return maxOf(v); }

// Every benchmark here: `passes` repetitions, reported as their statistics
// (with the spread) in milliseconds.
void overPasses(benchmark::internal::Benchmark* run, int passes) {
    run->Repetitions(passes)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", statMin)
        ->ComputeStatistics("max", statMax)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    int passCount = 5;
    // --passes=N is ours; everything else goes to the benchmark library.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--passes=", 9) == 0) {
            passCount = std::atoi(argv[i] + 9);
            if (passCount < 1 || passCount > 100) {
                std::fprintf(stderr, "--passes wants a number from 1 to 100, not %s\n", argv[i] + 9);
                return 2;
            }
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    overPasses(benchmark::RegisterBenchmark("BM_RandomFloor", BM_RandomFloor)->Iterations(200), passCount);
    overPasses(benchmark::RegisterBenchmark("BM_ShowGenerator", BM_ShowGenerator)->Iterations(200), passCount);
    overPasses(benchmark::RegisterBenchmark("BM_Scene", BM_Scene)
                   ->DenseRange(1, script::sceneCount)
                   ->Iterations(1)
                   ->UseManualTime(),
               passCount);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
