/*
 * Folds the measure of each frame into a slot for the scene playing at that demo time, then reads
 * the slots back as a verdict and a text table. Adding a frame keeps the largest figures and
 * tallies failed seconds and pattern frames; the verdict and the table change nothing. Frames must
 * come in time order, because a scene remembers only the last second it saw.
 */
#include "tools/render/FlashReport.h"

#include "show/SceneTimeline.h"

#include <algorithm>

void FlashReport::add(const flash::FrameMeasure& m) {
    Scene& s = scenes[SceneTimeline::sceneAt(m.demoTime)];
    ++s.frames;
    s.general[0] = std::max(s.general[0], m.generalField);
    s.general[1] = std::max(s.general[1], m.generalScreen);
    s.red[0] = std::max(s.red[0], m.redField);
    s.red[1] = std::max(s.red[1], m.redScreen);
    // The field figures already take in the whole screen when it is worse, so these two cover all
    // four.
    const int most = std::max(m.generalField, m.redField);
    // A strict comparison keeps the earliest of equal moments; starting from -1, even a scene
    // without flashes gets the time of its first frame.
    if (most > s.worst) {
        s.worst = most;
        s.worstTime = m.demoTime;
    }
    // 1999 ms belongs to second 1 and 2000 ms to second 2. A second split between two scenes is
    // counted once in each.
    const int second = m.demoTime / 1000;
    if (second != s.lastSecond) {
        ++s.seconds;
        s.lastSecond = second;
        s.lastFailed = false;
    }
    // Six transitions (3.0 flashes) pass and seven (3.5) fail. The flag makes a run of bad frames
    // within one second count once.
    if (most > maxTransitions && !s.lastFailed) {
        ++s.failedSeconds;
        s.lastFailed = true;
    }
    if (m.patternShare > maxPatternShare) ++s.patternFrames;
    if (m.patternShare > s.patternShare) {
        s.patternShare = m.patternShare;
        s.patternTime = m.demoTime;
    }
}

bool FlashReport::passes() const {
    for (const Scene& s : scenes)
        if (s.failedSeconds > 0 || s.patternFrames > 0) return false;
    return true;
}

std::string FlashReport::table(const std::string& heading) const {
    std::string out = heading + "\n";
    out +=
        "most flashes in any second (pairs of opposing transitions), general and red, worst 212 x 160 field and "
        "whole screen;\nseconds over three flashes; the worst moment; regular patterns over a quarter of the "
        "screen\n\n";
    out += "scene | general field | general screen | red field | red screen | seconds over 3 | worst at (s) | "
           "pattern frames | pattern most (at s)\n";
    out += "------|---------------|----------------|-----------|------------|----------------|--------------|-"
           "---------------|--------------------\n";
    long long failed = 0, patterns = 0;
    char line[256];
    for (int n = 1; n <= 15; ++n) {
        const Scene& s = scenes[n];
        if (s.frames == 0) continue;
        failed += s.failedSeconds;
        patterns += s.patternFrames;
        // Halving as a double keeps odd counts visible, so 7 prints as 3.5. The percentage rounds
        // down: 1 failed second of 3 gives 33.
        std::snprintf(line, sizeof line,
                      "%5d | %13.1f | %14.1f | %9.1f | %10.1f | %5d/%-3d %3d %% | %12.3f | %14lld | %5.1f %% (%.3f)\n",
                      n, s.general[0] / 2.0, s.general[1] / 2.0, s.red[0] / 2.0, s.red[1] / 2.0, s.failedSeconds,
                      s.seconds, s.seconds ? 100 * s.failedSeconds / s.seconds : 0, s.worstTime / 1000.0,
                      s.patternFrames, 100 * s.patternShare, s.patternTime / 1000.0);
        out += line;
    }
    if (failed == 0 && patterns == 0) {
        out += "\npasses: no second over three flashes, no regular pattern over a quarter of the screen\n";
    } else {
        std::snprintf(line, sizeof line,
                      "\nfails: %lld seconds over three flashes, %lld frames with a regular pattern over a quarter of "
                      "the screen\n",
                      failed, patterns);
        out += line;
    }
    return out;
}
