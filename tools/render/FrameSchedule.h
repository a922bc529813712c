#pragma once
// Which demo time each captured frame shows. Frame k of the show is drawn at
// demo time k * 1000 / fps milliseconds, rounded down, counting from k = 0 at
// demo time 0; a range [from, to) of demo time holds the frames whose time
// lies in it. The music's sample frames are cut at the same rational points,
// so the sound stays in step with the pictures at any fps and sample rate.
#include <SDL.h>

//
// Times are counted in 64 bits: the first frame at or after the largest
// demo time a player accepts (2^31 - 1 ms) lies past it, where 32 bits wrap.
struct FrameSchedule {
    int fps;  // frames per second, 1 or more

    // Demo time of frame k, milliseconds.
    long long timeOf(long long k) const { return k * 1000 / fps; }

    // The first frame whose time is `ms` or later.
    long long firstAtOrAfter(long long ms) const { return (ms * fps + 999) / 1000; }

    // The first audio sample frame heard with frame k, at `rate` samples per second.
    long long firstSampleOf(long long k, int rate) const { return k * rate / fps; }
};
