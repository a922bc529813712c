#pragma once
// Full-screen flashes: one overlay picture chosen afresh at random in every
// frame, drawn over whatever the frame holds; and the chicken corpse that the
// last flashing scenes throw in on a coin. Each choice is a cascade of
// draws: a draw is made only when the one before came out 0, and the first
// non-zero draw picks the picture. The choice and the drawing are apart, so
// the gentle mode can draw the numbers and show a held choice.
#include "effects/Stage.h"

// Which overlay a flicker shows.
enum class Overlay { none, scr1, scr2, scr3, scr4, scr5 };

// scr1 (10 in 11), scr2, scr3, or, after three zeros, nothing. 1 to 3 draws.
Overlay chooseScreenFlicker(RandomSource& random);

// scr5 (1 in 2), scr4 (1 in 4), or nothing. 1 or 2 draws.
Overlay chooseEndFlicker(RandomSource& random);

// Lays the overlay over the whole screen; none draws nothing.
void drawOverlay(const Stage& stage, Overlay overlay);

// The chicken corpse at the top-left corner, over whatever the frame holds.
void ChickenCorpse(const Stage& stage);
