#pragma once
// Full-screen flashes: one overlay picture chosen afresh at random in every
// call, drawn over whatever the frame holds. Each routine is a cascade of
// draws: a draw is made only when the one before came out 0, and the first
// non-zero draw picks the picture.
#include "effects/Stage.h"

// scr1 (10 in 11), scr2, scr3, or, after three zeros, nothing. 1 to 3 draws.
void ScreenFlicker(const Stage& stage);

// scr5 (1 in 2), scr4 (1 in 4), or nothing. 1 or 2 draws.
void EndFlicker(const Stage& stage);
