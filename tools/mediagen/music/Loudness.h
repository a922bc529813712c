#pragma once
// Loudness as broadcast mastering measures it (ITU-R BS.1770-4, EBU Tech
// 3341/3342): K-weighted power in 400 ms blocks with an absolute gate at
// -70 LUFS and a relative one 10 LU under the ungated mean; the loudness
// range from 3 s windows (one a second) between their 10th and 95th
// percentiles; the true peak from a 4x oversampled signal. Only the stereo
// layout (two channels of weight 1) is handled.
#include "music/Renderer.h"
#include "music/Synth.h"

#include <vector>

namespace mediagen {

// The lowest value any loudness here takes: silence, or a span too short for
// one block.
inline constexpr double silentLufs = -120.0;

// The two K-weighting stages (a high shelf around 1.7 kHz and a high-pass
// around 38 Hz) as one filter for one channel at `sampleRate`.
class KWeighting {
public:
    KWeighting();
    double process(double input);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0, z2 = 0;  // transposed direct form II states
        double process(double input);
    };
    Biquad shelf, highPass;
};

// K-weighted mean square, both channels summed, per 100 ms step of the
// buffer. Every loudness below is built from these steps, so a buffer is
// filtered once however many spans are then measured.
std::vector<double> kWeightedSteps(const StereoBuffer& audio);

inline constexpr long loudnessStep = sampleRate / 10;  // samples per step

// Integrated loudness (LUFS) of steps [from, to), gated.
double integratedLoudness(const std::vector<double>& steps, size_t from, size_t to);
double integratedLoudness(const StereoBuffer& audio);

// Loudness range (LU) of steps [from, to): 3 s windows, one a second.
double loudnessRange(const std::vector<double>& steps, size_t from, size_t to);

// Momentary loudness (LUFS, 400 ms) ending at each step.
std::vector<double> momentaryLoudness(const std::vector<double>& steps);

// The highest absolute value of the 4x oversampled channel in each sample
// interval [i, i+1), the samples themselves included.
std::vector<float> truePeakEnvelope(const std::vector<float>& channel);

// True peak of the buffer in dBTP.
double truePeakDb(const StereoBuffer& audio);

}  // namespace mediagen
