// Per-frame cost of each effect on a 640 x 480 x 32 screen, and the floor
// the story scene cannot go below: the fire's 100,478 random draws alone,
// one by one from the show's generator.
//
// Goals: Fire update + composite within 1.2 x the random floor; the threshold
// fade's frame within 3 x one memcpy of the screen; the light beams' frame
// (with the real frame picture) within 0.5 x the random floor. The story
// scene's parts, one after another as the scene draws them, are in
// StorySceneParts; the scene itself is in scene_costs.cpp.
#include "FrameTiming.h"
#include "draw/Clock.h"
#include "draw/Gfx.h"
#include "effects/EyesIntro.h"
#include "effects/Fire.h"
#include "draw/PreparedBlit.h"
#include "effects/LightBeams.h"
#include "effects/StoryScroller.h"
#include "effects/ThresholdFade.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string mediaFolder = buildpaths::mediaDir;

// The generated picture when there is one, else `standIn`, prepared for
// drawing as the demo's catalogue prepares its pictures.
SDL_Surface* pictureOr(const char* file, SDL_Surface* (*standIn)()) {
    testsupport::ensureSdl();
    SDL_Surface* p = IMG_Load((mediaFolder + "/" + file).c_str());
    if (!p) p = standIn();
    preparePicture(p);
    return p;
}

// A 640 x 480 border overlay with per-pixel alpha: opaque-ish rim, clear middle.
SDL_Surface* frameStandIn() {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, 640, 480, 32, 0x00FF0000,
                                          0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int edge = std::min(std::min(x, 639 - x), std::min(y, 479 - y));
            const Uint32 alpha = edge < 24 ? 255 - edge * 10 : 0;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = alpha << 24 | 0x302010;
        }
    return s;
}

// An opaque 640 x 480 picture with every byte level present.
SDL_Surface* castleStandIn() {
    SDL_Surface* s = testsupport::makeScreen();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                Uint32(x * 7 + y * 13) * 0x010203u;
    return s;
}

SDL_Surface* smallStandIn() {
    return testsupport::makeSurface(60, 30, 32, 0xFF0000, 0xFF00, 0xFF, 0);
}

// Every figure is taken five times over, and the library reports the median,
// mean, stddev, min and max of the five: one run on a shared machine says
// little by itself.
double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
void withSpread(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", minOf)->ComputeStatistics("max", maxOf);
}

void RandomFloor(benchmark::State& state) {
    testsupport::random().seed(1);
    for (auto _ : state)
        for (int i = 0; i < 100478; ++i) benchmark::DoNotOptimize(testsupport::random().between(0, 255));
}
BENCHMARK(RandomFloor)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void ScreenMemcpy(benchmark::State& state) {
    std::vector<Uint8> from(640 * 480 * 4, 1), to(640 * 480 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ScreenMemcpy)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

struct Scene {
    SDL_Surface* screen = testsupport::makeScreen();
    FixedClock clock{1000};
    MediaCatalogue media;
    Stage stage{screen, clock, media, testsupport::random()};
    Scene() { media.folder = mediaFolder; }
    ~Scene() { SDL_FreeSurface(screen); }
};

void FireUpdate(benchmark::State& state) {
    Scene scene;
    Fire fire(scene.stage);
    testsupport::random().seed(1);
    for (auto _ : state) fire.update();
}
BENCHMARK(FireUpdate)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void FireComposite(benchmark::State& state) {
    Scene scene;
    Fire fire(scene.stage);
    testsupport::random().seed(1);
    for (int i = 0; i < 50; ++i) fire.update();
    for (auto _ : state) fire.composite();
}
BENCHMARK(FireComposite)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void FireStep(benchmark::State& state) {
    Scene scene;
    Fire fire(scene.stage);
    testsupport::random().seed(1);
    for (auto _ : state) {
        fire.update();
        fire.composite();
    }
}
BENCHMARK(FireStep)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void ThresholdFadeFrame(benchmark::State& state) {
    Scene scene;
    scene.media.castle = pictureOr("castle.png", castleStandIn);
    ThresholdFade fade(scene.stage);
    fade.level = 128.5;  // mid-fade; frames of 0 ms keep it there
    fade.cutoff = 128;
    for (auto _ : state) fade.drawFrame(0);
    SDL_FreeSurface(scene.media.castle);
}
BENCHMARK(ThresholdFadeFrame)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void LightBeamsFrame(benchmark::State& state) {
    Scene scene;
    scene.media.frame = pictureOr("frame.png", frameStandIn);
    testsupport::random().seed(1);
    for (auto _ : state) {
        scene.clock.advance(16);  // a new set of beams every frame
        LightBeams::drawFrame(scene.stage);
    }
    SDL_FreeSurface(scene.media.frame);
}
BENCHMARK(LightBeamsFrame)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void EyesIntroFleeingFrame(benchmark::State& state) {
    Scene scene;
    scene.media.eyes = pictureOr("eyes.png", smallStandIn);
    scene.media.match = pictureOr("match.png", smallStandIn);
    scene.media.litMatch = pictureOr("lit_match.png", smallStandIn);
    testsupport::random().seed(1);
    EyesIntro eyes(scene.stage);
    eyes.pairCount = 9;
    eyes.timer = 3.0;  // every picture is drawn from here on
    for (auto _ : state) {
        eyes.drawFrame(16);
        // Keep the pairs on the screen so every frame blits all of them.
        for (EyePair& pair : eyes.pairs) pair.x = (pair.x + 640) % 640;
    }
    SDL_FreeSurface(scene.media.eyes);
    SDL_FreeSurface(scene.media.match);
    SDL_FreeSurface(scene.media.litMatch);
}
BENCHMARK(EyesIntroFleeingFrame)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

void StoryScrollerFrame(benchmark::State& state) {
    Scene scene;
    StoryScroller story(scene.stage);
    story.scrollPosition = 150;  // the screen full of text
    for (auto _ : state) story.drawFrame(0);
}
BENCHMARK(StoryScrollerFrame)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

// The story scene's frame put together from its parts in the scene's order,
// on one screen: the story, the fire's update and glow, the beams. Alone
// (the benchmarks above) each part runs with all it touches in the caches;
// here, as in the scene, the parts take each other's place there. Each part
// is timed on its own (thread CPU time); the counters are each part's median
// over the repetition's frames, in milliseconds.
void StorySceneParts(benchmark::State& state) {
    Scene scene;
    scene.media.frame = pictureOr("frame.png", frameStandIn);
    StoryScroller story(scene.stage);
    Fire fire(scene.stage);
    testsupport::random().seed(1);
    for (int i = 0; i < 60; ++i) fire.update();  // a fire well alight
    const char* const names[] = {"story_ms", "fire_update_ms", "fire_composite_ms", "beams_ms"};
    std::vector<double> parts[4];
    story.scrollPosition = 150;  // the screen full of text, kept so below
    for (auto _ : state) {
        if (story.scrollPosition > 250) story.scrollPosition = 150;
        scene.clock.advance(16);
        double t[5];
        t[0] = bench::threadSeconds();
        story.drawFrame(16);
        t[1] = bench::threadSeconds();
        fire.update();
        t[2] = bench::threadSeconds();
        fire.composite();
        t[3] = bench::threadSeconds();
        LightBeams::drawFrame(scene.stage);
        t[4] = bench::threadSeconds();
        for (int k = 0; k < 4; ++k) parts[k].push_back((t[k + 1] - t[k]) * 1e3);  // ms
    }
    for (int k = 0; k < 4; ++k) state.counters[names[k]] = bench::median(parts[k]);
    SDL_FreeSurface(scene.media.frame);
}
BENCHMARK(StorySceneParts)->Apply(withSpread)->Unit(benchmark::kMicrosecond);

}  // namespace
