#pragma once
// The demo clock: `demoTime` counts from the moment start-up starts the clock,
// `frameDelta` is the time since the previous frame's reading (in the first
// frame, since the start, which includes building the effects).
#include <SDL.h>

struct FrameTime {
    Sint32 demoTime;    // milliseconds since the clock started
    Sint32 frameDelta;  // milliseconds since the previous reading
};

struct DemoClock {
    Uint32 startTicks = 0;       // SDL_GetTicks value at which the clock started
    Sint32 previousDemoTime = 0; // demoTime of the previous frame, milliseconds

    void start(Uint32 ticksNow) {
        previousDemoTime = 0;
        startTicks = ticksNow;
    }

    // Starts the clock as if it had been started `demoTime` ms ago and a
    // frame had just been read at `demoTime` (a play that begins mid-show).
    void startAt(Uint32 ticksNow, Sint32 demoTime) {
        previousDemoTime = demoTime;
        startTicks = ticksNow - static_cast<Uint32>(demoTime);
    }

    // One reading per frame. The subtraction is done on the unsigned values,
    // so it stays right when SDL's counter wraps.
    FrameTime read(Uint32 ticksNow) {
        const Sint32 demoTime = static_cast<Sint32>(ticksNow - startTicks);
        const FrameTime time{demoTime, static_cast<Sint32>(static_cast<Uint32>(demoTime) -
                                                           static_cast<Uint32>(previousDemoTime))};
        previousDemoTime = demoTime;
        return time;
    }
};
