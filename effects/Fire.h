#pragma once
// The burning strip under the story: a screen-sized field of heat values
// whose lowest rows are recomputed once per frame from fresh random heat at
// the bottom edge, and a reddish glow from the heat added into the lowest
// 120 rows of the screen (on its X8R8G8B8 format only 0.3 of the heat shows,
// as red; see the constructor). Advances one step per call, whatever the frame's
// length.
#include "effects/Stage.h"

#include <SDL.h>

#include <vector>

class Fire {
public:
    static constexpr int width = 640;       // cells per row
    static constexpr int height = 480;      // rows
    static constexpr int seedRow = 479;     // refilled with random heat every update
    static constexpr int topBurnRow = 401;  // burn rows run from 478 up to here
    static constexpr int glowTop = 360;     // composite covers rows 360-479

    // Every cell starts at 0; no random numbers are drawn.
    explicit Fire(const Stage& stage);

    // Refills the seed row (638 draws), then recomputes the burn rows from
    // the bottom up (two draws per cell): 100,478 draws in all.
    void update();

    // Adds the glow of rows 360-479 into the screen's raw pixel values.
    void composite();

    // A burn cell's new heat from the sum s of its three sources, the random
    // divisor d (1-4) and loss r (2-6), in row y: s / d - r, less one more
    // for every row above 478, then clamped. Above 255 becomes 250, not
    // 255; 251-255 stay as they are.
    static int burnValue(int s, int d, int r, int y);

    Stage stage;               // the screen the glow goes into
    std::vector<Sint32> heat;  // 640 x 480 cells, row-major (row y, column x at y * 640 + x), 0-255
    Uint32 glowColour[256];    // raw value added over a cell of each heat level, packed once
};
