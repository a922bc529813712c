#include "show/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

FramePacer::FramePacer(int ceiling) : intervalMs(ceiling > 0 ? 1000.0 / ceiling : 0.0), periods{} {}

bool FramePacer::displayFrame(double nowMs) {
    if (haveLast) learnPeriod(nowMs - lastDisplayMs);
    lastDisplayMs = nowMs;
    haveLast = true;
    if (!dueAt(nowMs)) return false;
    advance(nowMs, false);
    return true;
}

void FramePacer::frameShown(double shownMs, bool afterWait) {
    const bool firstPeriod = periodCount == 0;
    if (haveLast && !afterWait) learnPeriod(shownMs - lastDisplayMs);
    lastDisplayMs = shownMs;
    haveLast = true;
    advance(shownMs, firstPeriod);
}

double FramePacer::nextFlipStart() const {
    if (intervalMs == 0 || !started) return lastDisplayMs;
    const double period = displayPeriodMs();
    // A display not known yet: flip at once, and learn its period.
    if (period <= 0) return lastDisplayMs;
    // The k-th display frame from the last one is the first that dueAt()
    // would take. The flip is called a quarter period after the one before
    // it: late enough that that one has surely passed, with time to spare
    // for a sleep that oversleeps.
    // A due time exactly half way between two display frames (75 Hz has
    // them) goes to the earlier one, whatever the rounding.
    const double ahead = std::ceil((nextDueMs - period / 2 - lastDisplayMs) / period - 1e-6);
    if (ahead <= 1) return lastDisplayMs;
    return lastDisplayMs + (ahead - 1) * period + period / 4;
}

double FramePacer::displayPeriodMs() const {
    if (periodCount == 0) return 0;
    double sorted[periodSamples];
    std::copy(periods, periods + periodCount, sorted);
    std::nth_element(sorted, sorted + periodCount / 2, sorted + periodCount);
    return sorted[periodCount / 2];
}

void FramePacer::learnPeriod(double periodMs) {
    if (!(periodMs > 0)) return;  // a clock that stood still or went back
    periods[periodNext] = periodMs;
    periodNext = (periodNext + 1) % periodSamples;
    periodCount = std::min(periodCount + 1, periodSamples);
}

// A display frame within half a period of the due time is the nearest one
// to it; one that is later still is due all the more.
bool FramePacer::dueAt(double nowMs) const {
    return intervalMs == 0 || !started || nowMs >= nextDueMs - displayPeriodMs() / 2 - 1e-6;
}

void FramePacer::advance(double shownMs, bool learning) {
    if (!started) {
        started = true;
        nextDueMs = shownMs + intervalMs;
        return;
    }
    const double halfPeriod = displayPeriodMs() / 2;
    // The second frame, flipped at once to learn the display's period, is
    // extra when it came well before its due display frame: the next one
    // stays due as it was. Every other frame takes the next due time, also
    // one shown early (a period learnt too long, a flip that did not wait),
    // so that the ceiling holds whatever the flips do.
    if (learning && shownMs < nextDueMs - halfPeriod - halfPeriod / 2) return;
    // Owed time is kept up to one interval: a frame that missed its refresh
    // (a busy machine, a flip that came back late) is made up by the next
    // ones coming a refresh sooner, while a display slower than the ceiling
    // or a stall starts the count again from this frame.
    nextDueMs = std::max(nextDueMs + intervalMs, shownMs);
}

std::optional<int> parseFrameCeiling(const char* text) {
    if (!text || !*text || std::strlen(text) > 4) return std::nullopt;
    int value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + (*c - '0');
    }
    if (value > FramePacer::highestCeiling) return std::nullopt;
    return value;
}
