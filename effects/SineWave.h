#pragma once
// The motion shared by the beams, the bats and the title page's art: a value
// that swings on a sine of the millisecond clock, and the slow waves that the
// beams and the bat swarm share.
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

// The ten slow waves of the closing overlay, w1 to w10: the light beams read
// all ten, the bat swarm's four points w1 to w8. Frequencies are
// single-precision values of 1/N (1/300 is 0.0033333334), widened to double
// when used.
struct WaveShape {
    float frequency;   // radians per millisecond
    double amplitude;  // before truncation
    int offset;        // added after truncation
};

inline constexpr WaveShape slowWaves[11] = {
    {0.0f, 0.0, 0},          // unused: waves are numbered from 1
    {1.0f / 300, 160, 240},  // w1
    {1.0f / 400, 140, 250},  // w2
    {1.0f / 500, 160, 240},  // w3
    {1.0f / 600, 140, 250},  // w4
    {1.0f / 700, 260, 240},  // w5: leaves the screen at top and bottom
    {1.0f / 800, 140, 250},  // w6
    {1.0f / 700, 90, 230},   // w7
    {1.0f / 630, 10, 270},   // w8: barely moves
    {1.0f / 580, 130, 240},  // w9
    {1.0f / 900, 30, 230},   // w10
};

// Wave k (1 to 10) for one reading of `ticks`.
inline int slowWave(int k, Uint32 ticks) {
    const WaveShape& shape = slowWaves[k];
    return sineWave(ticks, shape.frequency, shape.amplitude, shape.offset);
}
