/*
 * Fills the whole screen with one flat colour per call.
 */
#include "effects/Backdrops.h"

#include "draw/Gfx.h"

void Darkness(const Stage& stage) { gfx::clearSurface(stage.screen, 0, 0, 0); }

void WhiteSky(const Stage& stage) { gfx::clearSurface(stage.screen, 255, 255, 255); }
