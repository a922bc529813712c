#pragma once
// The opening: in the dark, pairs of eyes appear one at a time at places
// chosen when the demo starts, until nine pairs look out; then a match shows
// up near the bottom centre, lights, and the eyes flee sideways off the
// screen, bobbing up and down. Never clears the screen.
#include "effects/Stage.h"

#include <SDL.h>

#include <array>

// Where one pair of eyes is drawn: the top-left corner of the eyes picture.
struct EyePair {
    int x;  // pixels
    int y;  // pixels; never changes, the bob is added only when drawing
};

class EyesIntro {
public:
    static constexpr int pairTotal = 9;

    // Draws the nine positions with eighteen raw numbers of the random
    // source (rand() as the GNU C library gives it), x then y of pair 0, then
    // of pair 1, and so on.
    explicit EyesIntro(const Stage& stage);

    // Advances the sequence by frameDelta milliseconds and draws the eyes and
    // the match pictures.
    void drawFrame(int frameDelta);

    // How far a fleeing pair is lifted, 0-40 pixels, at one reading of `ticks`.
    static int bobHeight(Uint32 ticks);

    Stage stage;                           // where to draw, the clock and the pictures
    int pairCount = 0;                     // pairs shown so far, 0-9
    double interval;                       // seconds `timer` must reach before the next pair
    double timer = 0;                      // seconds since the last step of the sequence
    std::array<EyePair, pairTotal> pairs;  // in order of appearance
    bool fled = false;                     // the eyes have started to flee
};
