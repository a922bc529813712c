#pragma once
// The flash report of murkwen-render: the measures of every frame of a range
// (FlashAnalysis) gathered per scene of the script and printed as a table.
//
// A second of demo time fails when, in any one-second span ending in it, an
// area had more than three flashes (general or red, field or whole screen);
// a frame whose regular patterns cover more than a quarter of the screen is a
// risk of its own. Either makes the run fail.
#include "tools/render/FlashAnalysis.h"

#include <cstdio>
#include <string>

class FlashReport {
public:
    static constexpr int maxTransitions = 6;  // three flashes in a second pass, more fail
    static constexpr double maxPatternShare = 0.25;
    // Frames a second below which the report cannot judge: the show's
    // flashing effects change once a frame, so a capture at a low rate shows
    // fewer changes than a viewer sees, and at most rate / 2 flashes fit in a
    // second (at 6, three: no second could fail). 30 still counts up to 15.
    static constexpr int lowestFps = 30;

    // Takes one frame's measure; frames come in order.
    void add(const flash::FrameMeasure& measure);

    // True when no second failed and no frame showed a pattern risk.
    bool passes() const;

    // The table, one row per scene seen, and a last line saying whether the
    // range passes. `heading` goes first.
    std::string table(const std::string& heading) const;

private:
    struct Scene {
        long long frames = 0;
        int general[2] = {0, 0};  // most transitions in a second: field, screen
        int red[2] = {0, 0};
        int worst = -1;           // most transitions of any rule in a second
        int worstTime = 0;        // demo time of the frame that saw `worst`, ms
        int seconds = 0;          // seconds of demo time touched
        int failedSeconds = 0;    // of them, those over three flashes
        int lastSecond = -1;      // the second seen last, and whether it failed
        bool lastFailed = false;
        long long patternFrames = 0;   // frames with a pattern over a quarter of the screen
        double patternShare = 0;       // the largest share seen
        int patternTime = 0;           // when, ms
    };
    Scene scenes[16];  // by scene number, 1 to 15
};
