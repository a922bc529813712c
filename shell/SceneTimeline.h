#pragma once
// The demo's script: picks the scene for the current demo time and draws it
// with the effect objects, which the constructor builds in their fixed order.
#include "effects/Stage.h"

#include <SDL.h>

class SceneTimeline {
public:
    explicit SceneTimeline(const Stage& stage);

    // Draws the scene of `demoTime` into the stage's screen; the caller flips.
    void drawScene(Sint32 demoTime, Sint32 frameDelta);

private:
    Stage stage;  // where and with what the scenes draw
};
