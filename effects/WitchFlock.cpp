#include "effects/WitchFlock.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "draw/ScreenSize.h"

namespace {
constexpr int rightEdge = screenWidth;  // a witch whose x passes this column has left the screen
constexpr int reentryX = -250;     // column a wrapped witch starts again from, off the left edge
constexpr int lowestStartY = 400;  // witches start anywhere from row 0 to this row
}  // namespace

WitchFlock::WitchFlock(const Stage& s) : stage(s) {
    for (Witch& w : witches) {
        // Three separate statements: the order x, y, speed of the draws matters.
        w.x = stage.random.between(0, rightEdge);
        w.y = stage.random.between(0, lowestStartY);
        w.speed = static_cast<float>(stage.random.between(3, 7));
    }
}

WitchFlock::Places WitchFlock::places() const {
    Places p;
    for (int i = 0; i < witchCount; ++i) p.at[i] = witches[i];
    return p;
}

void WitchFlock::draw(const Places& places) {
    for (const Witch& w : places.at) blitAt(stage.screen, stage.media.witchSmall, w.x, w.y);
    blitAt(stage.screen, stage.media.witchBig, 0, 0);
}

void WitchFlock::step() {
    for (Witch& w : witches) {
        w.x = static_cast<int>(w.x + w.speed);
        // A witch at exactly 640 is still "on" the screen and moves on once more.
        if (w.x > rightEdge) {
            w.x = reentryX;
            w.y = stage.random.between(0, lowestStartY);
        }
    }
}
