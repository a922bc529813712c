#pragma once
// The burning strip under the story: a screen-sized field of heat values
// whose lowest rows are recomputed once per frame from fresh random heat at
// the bottom edge, and a reddish glow from the heat added into the lowest
// 120 rows of the screen (on its X8R8G8B8 format only 0.3 of the heat shows,
// as red; see the constructor). Advances one step per call, whatever the frame's
// length.
#include "draw/ScreenSize.h"
#include "effects/Stage.h"

#include <SDL.h>

#include <vector>

class Fire {
public:
    static constexpr int width = screenWidth;    // cells per row, 640
    static constexpr int height = screenHeight;  // rows, 480
    static constexpr int seedRow = height - 1;   // 479: refilled with random heat every update
    static constexpr int topBurnRow = 401;  // burn rows run from 478 up to here
    static constexpr int glowTop = 360;     // composite covers rows 360-479

    // Every cell starts at 0; no random numbers are drawn.
    explicit Fire(const Stage& stage);

    // Refills the seed row (638 draws), then recomputes the burn rows from
    // the bottom up (two draws per cell): 100,478 draws in all.
    void update();

    // Adds the glow of rows 360-479 into the screen's raw pixel values.
    void composite();

    // The raw value added over a cell of heat v (0-255): red = v, green =
    // 0.3 v truncated, packed as v << 24 | g << 16. (v * 615) >> 11 is that
    // truncation of v * 0.3 for every v of 0-255 (a test checks each), and
    // as arithmetic rather than a table the composite runs several cells at
    // a time.
    static constexpr Uint32 glowOf(Uint32 v) { return v << 24 | ((v * 615) >> 11) << 16; }

    // A burn cell's new heat from the sum s of its three sources, the random
    // divisor d (1-4) and loss r (2-6), in row y: s / d - r, less one more
    // for every row above 478, then clamped. Above 255 becomes 250, not
    // 255; 251-255 stay as they are.
    static int burnValue(int s, int d, int r, int y);

    Stage stage;              // the screen the glow goes into
    std::vector<Uint8> heat;  // 640 x 480 cells, row-major (row y, column x at y * 640 + x), 0-255
};
