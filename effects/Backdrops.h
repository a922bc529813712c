#pragma once
// The grounds that scenes lay before anything else, where no picture covers
// the whole screen: the dark of the opening and the witches' white sky. The
// late scenes choose theirs at random, frame by frame (`Backdrop`).
#include "effects/Stage.h"

// The whole screen black: the dark the first scene's eyes shine in.
void Darkness(const Stage& stage);

// The whole screen white: the sky the witches fly in.
void WhiteSky(const Stage& stage);

// What a late scene lays first: the bat swarm with its backdrop, the witches
// on their white sky, or nothing, so the previous frame shows through.
enum class Backdrop { bats, witches, keep };
