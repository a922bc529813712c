#pragma once
// Bats on sine paths of the millisecond clock. Both routines are stateless:
// the picture depends only on the `ticks` readings, one fresh reading for
// every coordinate.
#include "effects/Stage.h"

// Covers the screen with the bat backdrop, then draws four wandering points
// joined in a ring by four cubic Bezier curves, with a bat on each point.
void BatSwarm(const Stage& stage);

// One bat hovering near the top-left corner, over whatever the screen holds.
void HoveringBat(const Stage& stage);
