#pragma once
// The millisecond clock that the frame loop and the sine-driven effects read.
// The demo reads SDL's timer; tests and the capture tool use a clock they step
// themselves, so every frame can be reproduced exactly.
#include <SDL.h>

class Clock {
public:
    virtual ~Clock() = default;
    // `ticks`: milliseconds since SDL started (wraps after 49.7 days, like SDL_GetTicks).
    virtual Uint32 ticks() = 0;
};

// The real clock of the demo.
class SdlClock : public Clock {
public:
    Uint32 ticks() override { return SDL_GetTicks(); }
};

// A clock that stands still until it is told to move.
class FixedClock : public Clock {
public:
    explicit FixedClock(Uint32 start = 0) : now(start) {}
    Uint32 ticks() override { return now; }
    void advance(Uint32 ms) { now += ms; }
    Uint32 now;  // the reading every call returns, milliseconds
};
