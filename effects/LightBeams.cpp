#include "effects/LightBeams.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "draw/ScreenSize.h"
#include "effects/SineWave.h"

#include <algorithm>

namespace {

// Alpha from a wave value: 0.2 and 64 are doubles, the result truncated.
int alphaOf(int wave) { return static_cast<int>(wave * 0.2 + 64); }

// The drift value S is at most 235 from the clamp on, so dx never exceeds 10.
int clampedDrift(int drift) { return drift + 20 > 255 ? 235 : drift; }

// A curve point's coordinate: random base plus a tenth of a wave, truncated.
int curveCoordinate(int base, int wave) { return static_cast<int>(base + wave * 0.1); }

}  // namespace

int BeamWaves::wave(int k, Uint32 ticks) { return slowWave(k, ticks); }

BeamWaves BeamWaves::read(Clock& clock) {
    BeamWaves waves;
    for (int k = 1; k <= 10; ++k) waves.w[k] = wave(k, clock.ticks());
    return waves;
}

std::array<Beam, 10> LightBeams::beams(const BeamWaves& waves) {
    const auto& w = waves.w;
    // drawn when, x, grey source, alpha source
    return {{
        {w[9] < 128, 2 * w[1], w[3], alphaOf(w[1])},
        {w[4] < 128, 2 * w[4], w[9], alphaOf(w[5])},
        {w[1] < 128, 2 * w[6], w[10], alphaOf(w[5])},
        {w[2] < 128, 2 * w[10], w[1], alphaOf(w[10])},
        {w[3] < 128, 2 * w[9], w[2], alphaOf(w[1])},
        {w[5] < 128, 2 * w[2], w[4], alphaOf(w[7])},
        {w[6] < 128, 2 * w[3], w[9], alphaOf(w[5])},
        {w[9] < 128, 2 * ((w[10] + w[6] + w[5]) / 3), w[10], alphaOf(w[5])},
        {(w[1] + w[2]) / 2 < 128, 2 * ((w[1] + w[3] + w[4]) / 3), w[1], alphaOf(w[10])},
        {(w[4] + w[9]) / 2 < 128, 2 * ((w[9] + w[8] + w[2]) / 3), w[2], alphaOf(w[1])},
    }};
}

int LightBeams::smearDx(int drift) { return static_cast<int>(clampedDrift(drift) * 0.06 - 4); }

int LightBeams::smearDy(int t) { return static_cast<int>(t * 0.01 - 2); }

Smear LightBeams::smear(const BeamWaves& waves) {
    const auto& w = waves.w;
    // Four waves summed and divided by five, not four.
    const int drift = clampedDrift((w[1] + w[4] + w[7] + w[8]) / 5);
    const int t = (w[4] + drift + w[1]) / 3;
    return {smearDx(drift), smearDy(t)};
}

void LightBeams::drawFrame(const Stage& stage) {
    const BeamWaves waves = BeamWaves::read(stage.clock);
    drawBeamsAndCurve(stage, waves);
    smearScreen(stage.screen, smear(waves));
    // The frame picture goes on last, so it never smears.
    blitAt(stage.screen, stage.media.frame, 0, 0);
}

void LightBeams::drawBeamsAndCurve(const Stage& stage, const BeamWaves& waves) {
    drawBeams(stage, waves);
    drawCurve(stage, waves);
}

void LightBeams::drawBeams(const Stage& stage, const BeamWaves& waves, double opacity) {
    // Beams run from row 0 to the row below the screen; the drawing layer
    // clips that last one.
    // Coordinates narrow to 16 bits and grey levels to 8 bits on the way in.
    for (const Beam& beam : beams(waves)) {
        if (!beam.drawn) continue;
        const Uint8 g = static_cast<Uint8>(beam.grey);
        const int alpha = opacity >= 1.0 ? beam.alpha : int(beam.alpha * opacity);
        gfx::vLineAlpha(stage.screen, static_cast<Sint16>(beam.x), 0, screenHeight, g, g, g, static_cast<Uint8>(alpha));
    }
}

void LightBeams::drawCurve(const Stage& stage, const BeamWaves& waves) {
    SDL_Surface* screen = stage.screen;
    const auto& w = waves.w;

    // Both numbers are drawn every frame, curve or not: every later draw of
    // the shared sequence depends on it.
    const int rx = stage.random.between(40, 600);
    const int ry = stage.random.between(40, 440);

    if (w[1] < 128) {
        // Each point: the random spot plus a tenth of a wave, truncated.
        const Sint16 x1 = static_cast<Sint16>(curveCoordinate(rx, w[1]));
        const Sint16 y1 = static_cast<Sint16>(curveCoordinate(ry, w[4]));
        const Sint16 x2 = static_cast<Sint16>(curveCoordinate(rx, w[6]));
        const Sint16 y2 = static_cast<Sint16>(curveCoordinate(ry, w[5]));
        const Sint16 x3 = static_cast<Sint16>(curveCoordinate(rx, w[10]));
        const Sint16 y3 = y1;
        const Sint16 x4 = static_cast<Sint16>(curveCoordinate(rx, w[7]));
        const Sint16 y4 = static_cast<Sint16>(curveCoordinate(ry, w[1]));
        gfx::bezierAlpha(screen, x1, y1, x2, y2, x3, y3, x4, y4, 17, 10, 10, 10,
                         static_cast<Uint8>(alphaOf(w[1])));
    }

}

void LightBeams::smearScreen(SDL_Surface* screen, Smear move) {
    // The screen copied onto itself: the drawing layer treats this as a move
    // from an unchanged copy, so the strip it uncovers keeps its old pixels.
    gfx::blit(screen, screen, 0, 0, static_cast<Sint16>(move.dx), static_cast<Sint16>(move.dy), screenWidth,
              screenHeight);
}

GentleBeams::GentleBeams(const Stage& s) : stage(s) {}

void GentleBeams::drawFrame() {
    // A missing picture (a test's fixture) leaves black behind the beams.
    if (stage.media.castle) blitAt(stage.screen, stage.media.castle, 0, 0);
    else gfx::clearSurface(stage.screen, 0, 0, 0);
    if (stage.media.logo) blitAt(stage.screen, stage.media.logo, (screenWidth - stage.media.logo->w) / 2, logoY);
    const BeamWaves waves = BeamWaves::read(stage.clock);
    LightBeams::drawBeams(stage, waves, beamOpacity);
    LightBeams::drawCurve(stage, waves);
    blitAt(stage.screen, stage.media.frame, 0, 0);
}
