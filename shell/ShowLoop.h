#pragma once
// Loop mode (MURKWEN_LOOP=1): once a play of the show is over, at
// script::showEnd of demo time (the music's end plus the closing tail, the
// moment every player loops at, read from the demo clock and not from the
// mixer), the show starts again from the eyes as a fresh start does: the
// random source seeded as start-up seeds it, the effects built anew in their
// start state, the demo clock from 0, the music from its start. The window,
// the pictures and the loaded music stay as they are.
#include "show/DemoClock.h"

#include <functional>

class Show;

class ShowLoop {
public:
    // `reseed` seeds the show's random source as start-up did (the native
    // demo: from the time of day); `startMusic` plays the music from its
    // start. Both are called for each new play, in that order, around the
    // show's restart.
    ShowLoop(Show& show, std::function<void()> reseed, std::function<void()> startMusic);

    // After a frame has been shown, with that frame's time: when the play
    // has reached its end, starts the next one and returns true. The next
    // frame drawn is the eyes', and the music has started before it.
    bool afterFrame(const FrameTime& frame);

private:
    Show& show;
    std::function<void()> reseed;
    std::function<void()> startMusic;
};
