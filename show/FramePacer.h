#pragma once
// Which display frames show a new frame of the show.
//
// The fire, the witches, the beams' smear, the fleeing eyes and the flashing
// pictures move one step per frame drawn, so they only move as designed at
// about 60 frames a second. Displays refresh at 50 to 240 Hz; the pacer
// picks, among the display's frames, those that get a new frame of the show:
//  - at most `ceiling` new frames a second (60 unless the viewer asks for
//    another), one display frame apart at the least;
//  - spaced as evenly as the display allows: each new frame is due one
//    interval (1000 / ceiling ms) after the previous one was due, and goes to
//    the display frame nearest that moment. The time owed is kept, not a
//    skip pattern, so 144 Hz gives 2, 2, 3, 2, 3, ... periods between frames
//    and 60 a second on average;
//  - a display at the ceiling's rate or slower gets a new frame every
//    refresh, as before there was a pacer;
//  - a frame that missed its refresh is made up by the next ones coming a
//    refresh sooner; after a stall (a frame the machine or the browser held
//    back), no more than one interval is made up: the show goes on from
//    there, no burst of catch-up frames.
// The display's period is learnt from the times it is given (the median of
// the last few periods, so one stalled or jittered frame does not move it).
//
// Two ways to drive it, one per player:
//  - a player that is called every display frame (the web page's animation
//    frames) asks displayFrame() each time and draws only on true;
//  - a player whose flip waits for the display (the native demo) tells
//    frameShown() when each flip returns, draws the next frame, sleeps
//    until nextFlipStart() and flips: the flip lands on the display frame
//    the new frame is due at, and no core spins meanwhile.
// Times are milliseconds on any steady clock, as doubles; the pacer reads
// no clock of its own.
#include <optional>

class FramePacer {
public:
    static constexpr int defaultCeiling = 60;  // new frames a second the effects are designed for
    static constexpr int highestCeiling = 1000;  // largest ceiling a viewer may ask for

    // `ceiling`: at most this many new frames a second; 0 means none (every
    // display frame, or as fast as the machine draws).
    explicit FramePacer(int ceiling = defaultCeiling);

    // Called once per display frame, at its time: whether it shows a new
    // frame of the show. A false leaves the previous frame on the screen.
    bool displayFrame(double nowMs);

    // A new frame has just reached the display at `shownMs` (the flip
    // returned). `afterWait`: the player slept before drawing it, so the
    // time since the previous one says nothing about the display's period.
    void frameShown(double shownMs, bool afterWait);

    // When to flip the next frame, after frameShown(): just past the
    // display frame before the one it is due at, so that the flip waits for
    // the right one. At or before the last shown time: flip at once.
    double nextFlipStart() const;

    // The display's period as learnt so far, ms; 0 before two frames.
    double displayPeriodMs() const;

private:
    void learnPeriod(double periodMs);
    bool dueAt(double nowMs) const;
    void advance(double shownMs, bool learning);

    static constexpr int periodSamples = 9;  // display periods the median is taken over

    double intervalMs;              // 1000 / ceiling, ms; 0 without a ceiling
    bool started = false;           // a new frame has been shown
    double nextDueMs = 0;           // when the next new frame is due, ms
    bool haveLast = false;          // lastDisplayMs holds a display frame's time
    double lastDisplayMs = 0;       // time of the last display frame seen, ms
    double periods[periodSamples];  // the last display periods learnt, ms (a ring)
    int periodCount = 0;            // how many of `periods` hold a value
    int periodNext = 0;             // where the next one goes
};

// A frame ceiling as the viewer writes it (MURKWEN_MAX_FPS, ?fps=): a whole
// number from 0 (no ceiling) to FramePacer::highestCeiling, digits only.
// Empty when the text is anything else.
std::optional<int> parseFrameCeiling(const char* text);
