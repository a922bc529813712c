#include "effects/Bats.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "effects/SineWave.h"

namespace {

// One coordinate from its own, fresh reading of the clock.
int wave(const Stage& stage, float frequency, double amplitude, int offset) {
    return sineWave(stage.clock.ticks(), frequency, amplitude, offset);
}

// Slow wave k from its own, fresh reading of the clock.
int slow(const Stage& stage, int k) { return slowWave(k, stage.clock.ticks()); }

struct Point {
    int x, y;  // pixels
};

// The swarm's curves: detail level 17, a pale candle-light colour.
constexpr int curveLevel = 17;
constexpr Uint8 curveR = 248, curveG = 225, curveB = 170;

void curve(const Stage& stage, Point p1, Point p2, Point p3, Point p4) {
    gfx::bezier(stage.screen, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, curveLevel, curveR,
                curveG, curveB);
}

}  // namespace

void HoveringBat(const Stage& stage) {
    // The vertical motion runs twice as fast as the horizontal one.
    const int x = wave(stage, 0.005f, 46, 5);
    const int y = wave(stage, 0.01f, 44, 14);
    blitAt(stage.screen, stage.media.bat, x, y);
}

void BatSwarm(const Stage& stage) {
    blitAt(stage.screen, stage.media.batBackdrop, 0, 0);

    // The beams' waves w1 to w8, eight readings in this order.
    Point a, b, c, d;
    d.y = slow(stage, 1);
    a.x = slow(stage, 2);
    a.y = slow(stage, 3);
    b.x = slow(stage, 4);
    b.y = slow(stage, 5);  // leaves the screen at top and bottom
    c.x = slow(stage, 6);
    c.y = slow(stage, 7);
    d.x = slow(stage, 8);  // D barely moves sideways

    // The ring rotated by one for each curve; each bat is placed on its point
    // with its top-left corner, and later curves pass over earlier bats.
    curve(stage, a, b, c, d);
    blitAt(stage.screen, stage.media.fladder, a.x, a.y);
    curve(stage, b, c, d, a);
    blitAt(stage.screen, stage.media.fladder, b.x, b.y);
    curve(stage, c, d, a, b);
    blitAt(stage.screen, stage.media.fladder, c.x, c.y);
    curve(stage, d, a, b, c);
    blitAt(stage.screen, stage.media.fladder, d.x, d.y);
}
