// Per-frame cost of each effect on a 640 x 480 x 32 screen, and the floor
// the story scene cannot go below: the fire's 100,478 random draws alone.
//
// Goals: Fire update + composite within 1.2 x the random floor; the threshold
// fade's frame within 3 x one memcpy of the screen; the light beams' frame
// (with the real frame picture) within 0.5 x the random floor.
#include "draw/Clock.h"
#include "draw/Gfx.h"
#include "effects/EyesIntro.h"
#include "effects/Fire.h"
#include "draw/PreparedBlit.h"
#include "effects/LightBeams.h"
#include "effects/StoryScroller.h"
#include "effects/ThresholdFade.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string mediaFolder = MURKWEN_MEDIA_DIR;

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

void RandomFloor(benchmark::State& state) {
    std::srand(1);
    for (auto _ : state)
        for (int i = 0; i < 100478; ++i) benchmark::DoNotOptimize(testsupport::random().between(0, 255));
}
BENCHMARK(RandomFloor)->Unit(benchmark::kMicrosecond);

void ScreenMemcpy(benchmark::State& state) {
    std::vector<Uint8> from(640 * 480 * 4, 1), to(640 * 480 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ScreenMemcpy)->Unit(benchmark::kMicrosecond);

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
    std::srand(1);
    for (auto _ : state) fire.update();
}
BENCHMARK(FireUpdate)->Unit(benchmark::kMicrosecond);

void FireComposite(benchmark::State& state) {
    Scene scene;
    Fire fire(scene.stage);
    std::srand(1);
    for (int i = 0; i < 50; ++i) fire.update();
    for (auto _ : state) fire.composite();
}
BENCHMARK(FireComposite)->Unit(benchmark::kMicrosecond);

void FireStep(benchmark::State& state) {
    Scene scene;
    Fire fire(scene.stage);
    std::srand(1);
    for (auto _ : state) {
        fire.update();
        fire.composite();
    }
}
BENCHMARK(FireStep)->Unit(benchmark::kMicrosecond);

void ThresholdFadeFrame(benchmark::State& state) {
    Scene scene;
    scene.media.castle = pictureOr("castle.png", castleStandIn);
    ThresholdFade fade(scene.stage);
    fade.level = 128.5;  // mid-fade; frames of 0 ms keep it there
    fade.cutoff = 128;
    for (auto _ : state) fade.drawFrame(0);
    SDL_FreeSurface(scene.media.castle);
}
BENCHMARK(ThresholdFadeFrame)->Unit(benchmark::kMicrosecond);

void LightBeamsFrame(benchmark::State& state) {
    Scene scene;
    scene.media.frame = pictureOr("frame.png", frameStandIn);
    std::srand(1);
    for (auto _ : state) {
        scene.clock.advance(16);  // a new set of beams every frame
        LightBeams::drawFrame(scene.stage);
    }
    SDL_FreeSurface(scene.media.frame);
}
BENCHMARK(LightBeamsFrame)->Unit(benchmark::kMicrosecond);

void EyesIntroFleeingFrame(benchmark::State& state) {
    Scene scene;
    scene.media.eyes = pictureOr("eyes.png", smallStandIn);
    scene.media.match = pictureOr("match.png", smallStandIn);
    scene.media.litMatch = pictureOr("lit_match.png", smallStandIn);
    std::srand(1);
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
BENCHMARK(EyesIntroFleeingFrame)->Unit(benchmark::kMicrosecond);

void StoryScrollerFrame(benchmark::State& state) {
    Scene scene;
    StoryScroller story(scene.stage);
    story.scrollPosition = 150;  // the screen full of text
    for (auto _ : state) story.drawFrame(0);
}
BENCHMARK(StoryScrollerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
