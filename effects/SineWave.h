#pragma once
// The motion shared by the beams, the bats and the title page's art: a value
// that swings on a sine of the millisecond clock.
#include <SDL.h>

#include <cmath>

// offset + trunc(amplitude * sin(ticks * frequency)). The frequency is a
// single-precision constant (1/300 as a float is 0.0033333334) widened to
// double; the exact bits decide where the truncations fall, so callers pass
// floats, never double literals. Everything else is double precision, the
// sine in radians, and the truncation is toward zero.
inline int sineWave(Uint32 ticks, float frequency, double amplitude, int offset) {
    const double phase = static_cast<double>(ticks) * static_cast<double>(frequency);
    return offset + static_cast<int>(amplitude * std::sin(phase));
}
