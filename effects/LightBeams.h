#pragma once
// The overlay that closes most frames: up to ten translucent grey beams whose
// places, shades and strengths follow slow sine waves of the millisecond
// clock, now and then a faint dark curve, then a copy of the whole screen onto
// itself a few pixels to the right (and sometimes one down) so that everything
// drawn before leaves trails, and last the frame picture on top.
//
// Keeps no state: all motion comes from `ticks`, and the only memory of
// earlier frames is the screen itself, which the smear carries forward.
#include "draw/ScreenSize.h"
#include "effects/Stage.h"

#include <SDL.h>

#include <array>

// The ten wave values of one frame. w[k] is wave k; w[0] is unused so that
// the indices match the wave numbers 1 to 10.
struct BeamWaves {
    std::array<int, 11> w{};

    // Reads `ticks` afresh for each wave, waves 1 to 10 in order: when the
    // clock moves between two readings, the later waves see the later value.
    static BeamWaves read(Clock& clock);

    // Wave k (1 to 10) for one reading of `ticks`.
    static int wave(int k, Uint32 ticks);
};

// One beam of the frame.
struct Beam {
    bool drawn;  // its condition holds this frame
    int x;       // column, pixels; off the screen the beam is clipped away
    int grey;    // grey level before the 8-bit narrowing (256 draws black, 300 draws grey 44)
    int alpha;   // opacity, 60-164 out of 255
};

// How far the smear moves the screen this frame.
struct Smear {
    int dx;  // pixels to the right, 3-10
    int dy;  // pixels down, 0 or 1
};

struct LightBeams {
    // Draws one frame of the overlay into stage.screen. Reads `ticks` ten
    // times and draws two random numbers, whether or not the curve is drawn.
    static void drawFrame(const Stage& stage);

    // The parts of drawFrame, in its order: the beams and the curve (with
    // the two numbers), then the smear; the frame picture is laid last.
    static void drawBeamsAndCurve(const Stage& stage, const BeamWaves& waves);
    static void smearScreen(SDL_Surface* screen, Smear move);
    // The beams alone, each at `opacity` (0..1) of its own alpha, and the
    // curve alone (drawing the two numbers).
    static void drawBeams(const Stage& stage, const BeamWaves& waves, double opacity = 1.0);
    static void drawCurve(const Stage& stage, const BeamWaves& waves);

    // The ten beams, in the order they are blended (later ones on top).
    static std::array<Beam, 10> beams(const BeamWaves& waves);

    // The smear of a frame, from its drift value and waves 1 and 4.
    static Smear smear(const BeamWaves& waves);

    // dx for a drift value S before its clamp (S above 235 counts as 235).
    static int smearDx(int drift);

    // dy for T, the mean of wave 4, the clamped drift and wave 1.
    static int smearDy(int t);
};

// The closing scene of the gentle mode: a still, composed picture in place
// of the smear, which streaks and flickers: the castle under its night sky
// with the logo over it, the beams gliding across it faintly (at full
// strength, ten thin bright lines over the dark picture make a regular
// pattern of stripes) and the curve as in the default show, the frame on
// top. Draws the two numbers of LightBeams::drawFrame.
class GentleBeams {
public:
    static constexpr double beamOpacity = 0.3;  // of each beam's alpha in the default show
    static constexpr int logoY = 282;  // the logo's top row: over the hill and the mist, under the castle

    explicit GentleBeams(const Stage& stage);

    // One frame: the castle, the logo, the beams and the curve, the frame picture.
    void drawFrame();

    Stage stage;  // where and with what the beams draw
};
