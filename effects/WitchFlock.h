#pragma once
// Ten small witches flying left to right across the screen, each at its own
// constant speed, under the big witch picture. A witch that has left at the
// right comes back at the left at a new random height.
//
// The flock does not clear the screen: every caller lays the white sky
// first (effects/Backdrops.h).
// It advances one step per call, so its speed follows the frame rate.
#include "effects/Stage.h"

class WitchFlock {
public:
    static constexpr int witchCount = 10;

    struct Witch {
        int x;        // column of the picture's left edge, pixels
        int y;        // row of its top edge, pixels
        float speed;  // pixels moved per call; always a whole number 3..7
    };

    // Draws 30 numbers from the shared generator, x, y, speed for witch 0,
    // then witch 1 and so on. Built right after the generator is re-seeded
    // with a fixed seed, so the flock starts alike in every run.
    explicit WitchFlock(const Stage& stage);

    // Draws every witch where it stands, moves it one step (one draw for
    // each witch that wraps, in witch order), then lays the big witch over all.
    void drawFrame() {
        draw();
        step();
    }

    // Where every witch stands, in witch order.
    struct Places {
        Witch at[witchCount];
    };
    Places places() const;

    // Draws the witches where they stand (or at `places`) and the big witch over them.
    void draw() { draw(places()); }
    void draw(const Places& places);
    // Moves every witch one step; one draw for each that wraps, in witch order.
    void step();

    Stage stage;                 // where and with what the flock draws
    Witch witches[witchCount];   // in drawing order: witch 9 lies over witch 0
};
