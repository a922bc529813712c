#pragma once
// A one-line progress bar on standard error: frames done out of all, frames
// per second so far and the time left at that pace. Redrawn at most four
// times a second, so it costs nothing measurable.
#include <chrono>
#include <cstdio>

class ProgressBar {
public:
    ProgressBar(long long total, bool enabled, std::FILE* out = stderr);

    // `done` frames of `total` are finished.
    void update(long long done);

    // Draws the final state and ends the line.
    void finish(long long done);

private:
    void draw(long long done);

    long long total;  // frames to draw in all
    bool enabled;     // false: print nothing
    std::FILE* out;   // where the bar goes
    std::chrono::steady_clock::time_point started;  // when the first frame began
    std::chrono::steady_clock::time_point lastDrawn;  // when the bar was last redrawn
};
