#include "music/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mediagen {

namespace {

// Loudness of a K-weighted mean square (both channels summed).
double lufsOf(double meanSquare) {
    return meanSquare > 0 ? std::max(silentLufs, -0.691 + 10 * std::log10(meanSquare)) : silentLufs;
}

constexpr int stepsPerBlock = 4;         // 400 ms blocks, a new one every 100 ms
constexpr int stepsPerShortTerm = 30;    // 3 s windows for the loudness range
constexpr size_t shortTermHop = 10;      // steps from one such window to the next

// Mean of each window of `length` steps in [from, to) that ends inside it.
std::vector<double> windows(const std::vector<double>& steps, size_t from, size_t to, int length) {
    std::vector<double> means;
    to = std::min(to, steps.size());
    if (to < from + length) return means;
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += steps[i];
        if (i >= from + length) sum -= steps[i - length];
        if (i + 1 >= from + length) means.push_back(std::max(0.0, sum) / length);
    }
    return means;
}

}  // namespace

// The coefficients come from the filters' analogue prototypes (centre
// frequency, gain, Q), so any sample rate gets the response the standard
// tabulates for 48 kHz.
KWeighting::KWeighting() {
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(M_PI * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(M_PI * f0 / sampleRate);
        const double a0 = 1 + k / q + k * k;
        highPass = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
}

double KWeighting::Biquad::process(double input) {
    const double output = b0 * input + z1;
    z1 = b1 * input - a1 * output + z2;
    z2 = b2 * input - a2 * output;
    return output;
}

double KWeighting::process(double input) { return highPass.process(shelf.process(input)); }

std::vector<double> kWeightedSteps(const StereoBuffer& audio) {
    KWeighting left, right;
    const size_t count = audio.left.size() / loudnessStep;
    std::vector<double> steps(count);
    for (size_t s = 0; s < count; ++s) {
        double sum = 0;
        for (long i = long(s) * loudnessStep, end = i + loudnessStep; i < end; ++i) {
            const double l = left.process(audio.left[i]), r = right.process(audio.right[i]);
            sum += l * l + r * r;
        }
        steps[s] = sum / loudnessStep;
    }
    return steps;
}

double integratedLoudness(const std::vector<double>& steps, size_t from, size_t to) {
    const std::vector<double> blocks = windows(steps, from, to, stepsPerBlock);
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        long count = 0;
        for (double power : blocks)
            if (lufsOf(power) > gateLufs) {
                sum += power;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return silentLufs;
    return lufsOf(gatedMean(lufsOf(ungated) - 10.0));
}

double integratedLoudness(const StereoBuffer& audio) {
    const std::vector<double> steps = kWeightedSteps(audio);
    return integratedLoudness(steps, 0, steps.size());
}

double loudnessRange(const std::vector<double>& steps, size_t from, size_t to) {
    std::vector<double> levels;
    double sum = 0;
    const std::vector<double> shortTerm = windows(steps, from, to, stepsPerShortTerm);
    // One 3 s window a second (two thirds overlapping), the first ending 3 s
    // in, as libebur128 collects them: a window every 100 ms weighs the
    // seconds either side of a jump in level differently and moved the range
    // of a whole track by over a tenth of a unit against that meter.
    for (size_t w = 0; w < shortTerm.size(); w += shortTermHop) {
        const double power = shortTerm[w];
        if (lufsOf(power) > -70.0) {
            levels.push_back(lufsOf(power));
            sum += power;
        }
    }
    if (levels.empty()) return 0;
    const double gate = lufsOf(sum / levels.size()) - 20.0;
    levels.erase(std::remove_if(levels.begin(), levels.end(), [&](double l) { return l <= gate; }), levels.end());
    std::sort(levels.begin(), levels.end());
    auto percentile = [&](double p) { return levels[size_t(std::lround(p * (levels.size() - 1)))]; };
    return percentile(0.95) - percentile(0.10);
}

std::vector<double> momentaryLoudness(const std::vector<double>& steps) {
    std::vector<double> levels(steps.size(), silentLufs);
    const std::vector<double> blocks = windows(steps, 0, steps.size(), stepsPerBlock);
    for (size_t b = 0; b < blocks.size(); ++b) levels[b + stepsPerBlock - 1] = lufsOf(blocks[b]);
    return levels;
}

namespace {

// Interpolation at a quarter, half and three quarters of a sample: a sinc
// cut at the original Nyquist frequency under a Kaiser window, 32 taps per
// phase (128 at the 4x rate): the longer the filter, the closer it follows
// a bright signal between its samples. The tests check it against
// libebur128's meter.
constexpr int halfTaps = 16;
using Phase = std::array<double, 2 * halfTaps>;

const std::array<Phase, 3>& interpolationPhases() {
    static const std::array<Phase, 3> phases = [] {
        auto besselI0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        const double beta = 8.0;
        std::array<Phase, 3> result{};
        for (int p = 0; p < 3; ++p) {
            const double offset = (p + 1) / 4.0;
            double total = 0;
            for (int k = 0; k < 2 * halfTaps; ++k) {
                // Tap k weighs sample i + k - halfTaps + 1 for the point i + offset.
                const double t = offset - (k - halfTaps + 1);
                const double sinc = std::fabs(t) < 1e-12 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
                const double edge = t / halfTaps;
                const double window = std::fabs(edge) < 1 ? besselI0(beta * std::sqrt(1 - edge * edge)) / besselI0(beta) : 0;
                result[p][k] = sinc * window;
                total += result[p][k];
            }
            for (double& tap : result[p]) tap /= total;  // unity gain at DC
        }
        return result;
    }();
    return phases;
}

}  // namespace

std::vector<float> truePeakEnvelope(const std::vector<float>& channel) {
    const auto& phases = interpolationPhases();
    const long count = long(channel.size());
    // Padded copy: no bounds tests in the inner loop.
    std::vector<float> padded(count + 2 * halfTaps, 0.0f);
    std::copy(channel.begin(), channel.end(), padded.begin() + halfTaps);
    std::vector<float> peaks(count);
    for (long i = 0; i < count; ++i) {
        const float* x = &padded[i + 1];  // x[k] is sample i + k - halfTaps + 1
        double peak = std::fabs(channel[i]);
        for (const Phase& phase : phases) {
            double value = 0;
            for (int k = 0; k < 2 * halfTaps; ++k) value += phase[k] * x[k];
            peak = std::max(peak, std::fabs(value));
        }
        peaks[i] = float(peak);
    }
    return peaks;
}

double truePeakDb(const StereoBuffer& audio) {
    float peak = 0;
    for (const auto* channel : {&audio.left, &audio.right})
        for (float value : truePeakEnvelope(*channel)) peak = std::max(peak, value);
    return peak > 0 ? 20 * std::log10(peak) : silentLufs;
}

}  // namespace mediagen
