#include "effects/EyesIntro.h"

#include "draw/Screen.h"

#include <cmath>
#include <cstdlib>

namespace {

// The sequence's thresholds are single-precision values widened to double,
// each a hair above its decimal: 0.3 s is 0.30000001192092896, so a timer of
// exactly 300 ms does not yet reach it and 301 ms is the first that does.
const double firstInterval = static_cast<double>(0.3f);  // seconds until the first pair
const double nextInterval = static_cast<double>(1.2f);   // seconds between further pairs
const double matchAt = static_cast<double>(1.2f);        // seconds after the ninth pair
const double litMatchAt = static_cast<double>(2.2f);
const double fleeAt = static_cast<double>(2.4f);

const double bobFrequency = static_cast<double>(0.01f);  // radians per millisecond

const int matchX = 305, matchY = 380;  // pixels, both match pictures
const int fleeStep = 10;               // pixels per frame, whatever the frame's length

// Pair i lies at base + rand() % span on each axis.
struct PlacementRule {
    int xBase, xSpan, yBase, ySpan;
};
const PlacementRule placements[EyesIntro::pairTotal] = {
    {395, 100, 20, 184}, {20, 100, 240, 184},  {470, 100, 240, 184},
    {95, 100, 20, 184},  {320, 100, 240, 184}, {20, 25, 20, 184},
    {545, 25, 20, 184},  {170, 100, 240, 184}, {245, 100, 20, 184},
};

}  // namespace

EyesIntro::EyesIntro(const Stage& s) : stage(s), interval(firstInterval) {
    for (int i = 0; i < pairTotal; ++i) {
        const PlacementRule& rule = placements[i];
        pairs[i].x = rule.xBase + stage.random.raw() % rule.xSpan;
        pairs[i].y = rule.yBase + stage.random.raw() % rule.ySpan;
    }
}

int EyesIntro::bobHeight(Uint32 ticks) {
    // The whole sum is truncated before the absolute value: a sine part of
    // -9.5 gives 0, not 1.
    const double lift = std::sin(static_cast<double>(ticks) * bobFrequency) * 30 + 10;
    return std::abs(static_cast<int>(lift));
}

void EyesIntro::drawFrame(int frameDelta) {
    SDL_Surface* screen = stage.screen;
    const MediaCatalogue& media = stage.media;

    timer += frameDelta * 0.001;

    if (!fled)
        for (int i = 0; i < pairCount; ++i) blitAt(screen, media.eyes, pairs[i].x, pairs[i].y);

    // A new pair is first drawn in the next frame; time beyond the interval
    // is dropped, so a long frame still adds only one pair.
    if (pairCount < pairTotal && timer >= interval) {
        ++pairCount;
        interval = nextInterval;
        timer = 0;
    }

    if (pairCount == pairTotal) {
        if (timer >= matchAt) blitAt(screen, media.match, matchX, matchY);
        if (timer >= litMatchAt) blitAt(screen, media.litMatch, matchX, matchY);
        if (timer >= fleeAt) {
            fled = true;
            for (EyePair& pair : pairs) {
                pair.x += pair.x < 320 ? -fleeStep : fleeStep;
                // Each pair reads the clock for itself, so two pairs of one
                // frame may bob differently.
                blitAt(screen, media.eyes, pair.x, pair.y - bobHeight(stage.clock.ticks()));
            }
        }
    }
}
