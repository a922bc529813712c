/*
 * Clears the stage's screen to black, whatever the demo time.
 */
#include "shell/SceneTimeline.h"

#include "draw/Gfx.h"

SceneTimeline::SceneTimeline(const Stage& s) : stage(s) {}

void SceneTimeline::drawScene(Sint32, Sint32) { gfx::clearSurface(stage.screen, 0, 0, 0); }
