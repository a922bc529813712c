/*
 * Measures a finished track together with its song data and turns the figures into a text report.
 * analyseMusic computes loudness, change curves and clashes once for the whole track, then cuts
 * them by the song's sections and again by the script's scenes; describeFigures formats what it is
 * handed. The curves share one step of loudnessStep samples, 100 ms, so seconds, sample positions
 * and indices convert through it. The spectral measures that take a range of samples read it
 * unchecked, which is why analyseMusic clamps each range to the track first.
 */
#include "music/Analysis.h"

#include "music/Harmony.h"
#include "music/Loudness.h"
#include "music/Synth.h"

#include "show/Script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>

namespace mediagen {

namespace {

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    // Puts the values in bit-reversed order, which the passes below need. j counts upwards with
    // its bits mirrored, the carry running from the top bit down: with 8 values, 1 trades places
    // with 4 and 3 with 6. Swapping only where i < j keeps the pair from being swapped back when i
    // reaches 4.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each pass joins two neighbouring transforms of half the length into one, so the lengths must
    // grow from 2 upwards. The result is not divided by n: powers grow with the window, and
    // compare directly only between spectra of the same size.
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * M_PI / double(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k], odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= turn;
            }
        }
    }
}

// The spectrum of the mono mix of `audio` in a Hann window of
// spectrum.size() samples (a power of two) centred on sample `centre`;
// the window reads silence past either end of the track.
void monoSpectrumAt(const StereoBuffer& audio, long centre, std::vector<std::complex<double>>& spectrum) {
    const long size = long(spectrum.size());
    for (long i = 0; i < size; ++i) {
        // The window reaches its peak of 1 at i = size / 2, which is the sample at centre itself,
        // so a frame's description belongs to that moment.
        const long at = centre - size / 2 + i;
        const double sample = at >= 0 && at < long(audio.left.size()) ? 0.5 * (audio.left[at] + audio.right[at]) : 0;
        spectrum[i] = sample * (0.5 - 0.5 * std::cos(2 * M_PI * i / size));
    }
    fft(spectrum);
}

}  // namespace

// The index is not checked and must lie in 0 to bandCount - 1. The labels follow the order of
// bandEdgesHz, so a change to one table needs the same change in the other.
const char* bandName(int band) {
    static const char* names[bandCount] = {"<30", "30-40", "40-120", "120-500", "0.5-2k", "2k-6k", ">6k"};
    return names[band];
}

namespace {

using BandEnergy = std::array<double, bandCount>;

// Adds up the power per band over every whole frame in [from, to). Left and right are transformed
// apart and their powers added, so sound in opposite phase counts fully instead of cancelling as
// it would in a mono mix. A range shorter than one frame gives zeros, and a remainder at the end
// that fills no frame is not read.
BandEnergy bandEnergy(const StereoBuffer& audio, long from, long to) {
    // Hann-windowed frames of 8192 samples (5.4 Hz a bin, fine enough to keep
    // a 40 Hz bass out of the band under 30 Hz), half overlapping.
    constexpr long size = 8192;
    // The window and the band of each bin are built on the first call and kept, as they depend on
    // constants alone.
    static const auto tables = [] {
        std::pair<std::vector<double>, std::vector<int>> t{std::vector<double>(size), std::vector<int>(size / 2 + 1)};
        for (long i = 0; i < size; ++i) t.first[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
        for (long bin = 0; bin <= size / 2; ++bin) {
            // A frequency exactly on an edge belongs to the band above it. The search stops at the
            // last band, so everything higher falls there.
            const double hz = double(bin) * sampleRate / size;
            int band = 0;
            while (band + 1 < bandCount && hz >= bandEdgesHz[band + 1]) ++band;
            t.second[bin] = band;
        }
        return t;
    }();
    const auto& [window, bandOfBin] = tables;
    BandEnergy energy{};
    std::vector<std::complex<double>> spectrum(size);
    // Half a frame of overlap puts sound that one window fades out at its edge near the middle of
    // the next: 16384 samples give three frames, starting at 0, 4096 and 8192 from the beginning.
    for (long start = from; start + size <= to; start += size / 2)
        for (const auto* channel : {&audio.left, &audio.right}) {
            for (long i = 0; i < size; ++i) spectrum[i] = (*channel)[start + i] * window[i];
            fft(spectrum);
            for (long bin = 0; bin <= size / 2; ++bin) energy[bandOfBin[bin]] += std::norm(spectrum[bin]);
        }
    return energy;
}

BandShares sharesOf(const BandEnergy& energy) {
    double total = 0;
    for (double e : energy) total += e;
    BandShares shares{};
    // A silent range, or one too short for a frame, has no total to divide by and gets all zeros;
    // otherwise the shares add up to 1.
    for (int b = 0; b < bandCount; ++b) shares[b] = total > 0 ? energy[b] / total : 0;
    return shares;
}

}  // namespace

BandShares bandShares(const StereoBuffer& audio, long from, long to) { return sharesOf(bandEnergy(audio, from, to)); }

// Splits the range into mid, half the sum of the channels, and side, half their difference, and
// adds up the power of each per bin. Sound equal in both channels appears in mid alone, sound in
// opposite phase in side alone. The sums grow with the length of the range, so ratios within one
// result are what can be compared between ranges.
StereoSpectrum stereoSpectrum(const StereoBuffer& audio, long from, long to) {
    constexpr long size = 8192;
    StereoSpectrum result;
    result.hzPerBin = double(sampleRate) / size;
    result.mid.assign(size / 2 + 1, 0.0);
    result.side.assign(size / 2 + 1, 0.0);
    std::vector<std::complex<double>> mid(size), side(size);
    for (long start = from; start + size <= to; start += size / 2) {
        for (long i = 0; i < size; ++i) {
            const double window = 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
            mid[i] = 0.5 * (audio.left[start + i] + audio.right[start + i]) * window;
            side[i] = 0.5 * (audio.left[start + i] - audio.right[start + i]) * window;
        }
        fft(mid);
        fft(side);
        for (long bin = 0; bin <= size / 2; ++bin) {
            result.mid[bin] += std::norm(mid[bin]);
            result.side[bin] += std::norm(side[bin]);
        }
    }
    return result;
}

// Negative when the side is the weaker: a side with a quarter of the mid's power gives about -6
// dB. The tiny starting values avoid a division by zero and the logarithm of zero, and make a
// silent range come out as 0 dB. The upper frequency is excluded, so adjoining ranges share no
// bin.
double StereoSpectrum::sideUnderMidDb(double fromHz, double toHz) const {
    double m = 1e-30, s = 1e-30;
    for (size_t bin = 0; bin < mid.size(); ++bin)
        if (bin * hzPerBin >= fromHz && bin * hzPerBin < toHz) {
            m += mid[bin];
            s += side[bin];
        }
    return 10 * std::log10(s / m);
}

// Bin 0, a constant offset and not a tone, is passed over. The answer is exact to one bin, about
// 5.4 Hz with the spectra made here; of equal bins the lowest wins, so silence reports bin 1.
double StereoSpectrum::loudestLineHz() const {
    size_t loudest = 1;
    for (size_t bin = 1; bin < mid.size(); ++bin)
        if (mid[bin] + side[bin] > mid[loudest] + side[loudest]) loudest = bin;
    return double(loudest) * hzPerBin;
}

namespace {

// The highest value of the curve within 0.3 s of `seconds`.
double changeAt(const std::vector<double>& novelty, double seconds) {
    const long frames = long(novelty.size());
    const long at = std::lround(seconds * sampleRate / loudnessStep);
    // This value survives when the time lies beyond the curve or the curve is empty, and then
    // every peak ranks above it.
    double here = -1e300;
    for (long f = std::max(0L, at - 3); f <= std::min(frames - 1, at + 3); ++f) here = std::max(here, novelty[f]);
    return here;
}

// Ranks count from 1 for the smallest value, and equal values share the mean of the places they
// fill: 5, 7, 7, 9 get 1, 2.5, 2.5, 4. Sharing keeps the sum of the ranks the same with or without
// ties, which rankCorrelation relies on for its mean.
std::vector<double> ranks(const std::vector<double>& values) {
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        for (size_t k = i; k <= j; ++k) rank[order[k]] = 0.5 * double(i + j) + 1;
        i = j + 1;
    }
    return rank;
}

}  // namespace

// Gives one value per 100 ms step saying how much the music after that moment differs from the
// music before it. Each step is described by 12 band levels and 12 pitch-class shares, the
// descriptions are compared with each other, and a checkerboard kernel slides along the
// comparisons. kernelHalves holds the kernels' half widths in steps and must not be empty.
std::vector<double> noveltyCurve(const StereoBuffer& audio, const std::vector<int>& kernelHalves) {
    constexpr long size = 4096;
    constexpr int bands = 12, features = bands + 12;
    const long hop = loudnessStep;
    const long frames = long(audio.left.size()) / hop;
    // Band edges spaced evenly in pitch from 40 Hz to 16 kHz.
    auto bandOf = [&](double hz) { return int(std::floor(bands * std::log(hz / 40.0) / std::log(16000.0 / 40.0))); };
    std::vector<std::array<double, features>> description(frames);
    std::vector<std::complex<double>> spectrum(size);
    for (long f = 0; f < frames; ++f) {
        monoSpectrumAt(audio, f * hop + hop / 2, spectrum);
        std::array<double, features>& d = description[f];
        d.fill(0);
        // Bin 0 is left out because bandOf would take the logarithm of zero. Frequencies under 40
        // Hz give a negative band and those from 16 kHz up a band of 12 or more; both are dropped
        // by the range test. 1000 Hz, for one, lands in band 6.
        for (long bin = 1; bin < size / 2; ++bin) {
            const double hz = double(bin) * sampleRate / size, power = std::norm(spectrum[bin]);
            const int band = bandOf(hz);
            if (band >= 0 && band < bands) d[band] += power;
            if (hz >= 100 && hz <= 4000) {
                // The nearest semitone, with 440 Hz at 69, so that pitch % 12 is 0 for C and 9 for
                // A. The second modulo keeps the index from going negative.
                const int pitch = int(std::lround(69 + 12 * std::log2(hz / 440.0)));
                d[bands + (pitch % 12 + 12) % 12] += power;
            }
        }
        double chromaTotal = 1e-20;
        for (int c = 0; c < 12; ++c) chromaTotal += d[bands + c];
        // Levels go to a logarithmic scale so that a band counts by its relative change; the small
        // addend gives silence a finite value. The pitch classes become shares of their total, so
        // they tell which notes sound and not how loudly.
        for (int b = 0; b < bands; ++b) d[b] = std::log10(d[b] + 1e-10);
        for (int c = 0; c < 12; ++c) d[bands + c] /= chromaTotal;
    }
    // Every feature to zero mean and unit spread, then unit length, so the
    // self-similarity of two moments is the cosine of their descriptions.
    for (int k = 0; k < features; ++k) {
        double mean = 0, square = 0;
        for (const auto& d : description) mean += d[k];
        mean /= std::max(1L, frames);
        for (const auto& d : description) square += (d[k] - mean) * (d[k] - mean);
        // Without this scaling the features with the largest numbers would decide every
        // comparison. The addend keeps a feature that never changes from dividing zero by zero.
        const double spread = std::sqrt(square / std::max(1L, frames)) + 1e-12;
        for (auto& d : description) d[k] = (d[k] - mean) / spread;
    }
    for (auto& d : description) {
        double length = 1e-12;
        for (double v : d) length += v * v;
        length = std::sqrt(length);
        for (double& v : d) v /= length;
    }
    // The self-similarity of each frame with the frames up to `widest`
    // ahead, computed once for all the kernels.
    const int widest = 2 * *std::max_element(kernelHalves.begin(), kernelHalves.end());
    // similar[f][d] compares frame f with frame f + d. Two frames under one kernel are at most 2 *
    // half - 1 apart, which is below widest, so the lookup stays inside the row; places beyond the
    // last frame stay 0.
    std::vector<std::vector<double>> similar(frames, std::vector<double>(size_t(widest), 0.0));
    for (long f = 0; f < frames; ++f)
        for (int d = 0; d < widest && f + d < frames; ++d) {
            double similarity = 0;
            for (int k = 0; k < features; ++k) similarity += description[f][k] * description[f + d][k];
            similar[f][d] = similarity;
        }
    auto similarity = [&](long a, long b) { return a <= b ? similar[a][b - a] : similar[b][a - b]; };
    // The narrow kernel places a change, the wide ones tell a new section
    // from a fill. Each curve is divided by its kernel's total weight, so
    // the kernels count alike, and they are averaged.
    std::vector<double> novelty(frames, 0.0);
    for (const int half : kernelHalves) {
        std::vector<double> kernel(2 * half);
        double weight = 0;
        for (int a = 0; a < 2 * half; ++a) {
            // A bell curve over the kernel with a spread of half its half width, symmetric about
            // the centre. With half = 10 the outermost steps weigh about 0.16 and the two beside
            // the centre about 0.995, so music near the change decides most.
            const double x = (a - half + 0.5) / (half / 2.0);
            kernel[a] = std::exp(-0.5 * x * x);
        }
        for (int a = 0; a < 2 * half; ++a)
            for (int b = 0; b < 2 * half; ++b) weight += kernel[a] * kernel[b];
        // Only frames with a full kernel on both sides get a value from it, so the curve starts
        // and ends with zeros. Steps f - half to f - 1 are the music before and f to f + half - 1
        // the music after, which places the change at the start of step f.
        for (long f = half; f + half <= frames; ++f) {
            double sum = 0;
            for (int a = 0; a < 2 * half; ++a)
                for (int b = 0; b < 2 * half; ++b) {
                    // Same side: alike is usual; across the centre: alike is no change.
                    const double sign = (a < half) == (b < half) ? 1.0 : -1.0;
                    // Music that stays the same gives 0, since the like and unlike quarters weigh
                    // the same and cancel. With half = 1 all four weights are equal and the value
                    // is (1 - s) / 2, where s is the similarity across the centre: 0 for s = 1,
                    // 0.5 for s = 0 and 1 for s = -1.
                    sum += sign * kernel[a] * kernel[b] * similarity(f - half + a, f - half + b);
                }
            novelty[f] += sum / weight / double(kernelHalves.size());
        }
    }
    return novelty;
}

// One more than the number of peaks strictly higher than the change near the given time, so rank 1
// means that no peak beats it. The moment itself need not be a peak.
int noveltyRank(const std::vector<double>& novelty, double seconds) {
    const long frames = long(novelty.size());
    const double here = changeAt(novelty, seconds);
    // Peaks: the highest value within a second either side.
    int rank = 1;
    for (long f = 0; f < frames; ++f) {
        if (novelty[f] <= here) continue;
        bool peak = true;
        // Of equal values within the second, only the first counts as a peak: an equal value
        // earlier on disqualifies the frame, a later one does not. A plateau is therefore not
        // counted once per frame.
        for (long g = std::max(0L, f - 10); g <= std::min(frames - 1, f + 10) && peak; ++g)
            peak = novelty[g] < novelty[f] || (novelty[g] == novelty[f] && g >= f);
        rank += peak;
    }
    return rank;
}


// Uses the same definition of a peak as noveltyRank, so the two agree on what counts as a change.
// The times come back strongest first, not in playing order, and there are fewer than count when
// the curve has too few peaks.
std::vector<double> strongestChanges(const std::vector<double>& novelty, size_t count) {
    const long frames = long(novelty.size());
    std::vector<long> peaks;
    for (long f = 0; f < frames; ++f) {
        bool peak = true;
        for (long g = std::max(0L, f - 10); g <= std::min(frames - 1, f + 10) && peak; ++g)
            peak = novelty[g] < novelty[f] || (novelty[g] == novelty[f] && g >= f);
        if (peak) peaks.push_back(f);
    }
    std::sort(peaks.begin(), peaks.end(), [&](long a, long b) { return novelty[a] > novelty[b]; });
    std::vector<double> seconds;
    for (size_t i = 0; i < std::min(count, peaks.size()); ++i) seconds.push_back(double(peaks[i] * loudnessStep) / sampleRate);
    return seconds;
}

// Compares against the highest value within 0.3 s of the time, not the value exactly there, so a
// peak 0.2 s away does not speak against the moment. An equal value elsewhere in reach still
// leaves the answer true.
bool strongestNearby(const std::vector<double>& novelty, double seconds, double around) {
    const double here = changeAt(novelty, seconds);
    const auto frameOf = [](double t) { return std::lround(t * sampleRate / loudnessStep); };
    const long at = frameOf(seconds), reach = frameOf(around);
    for (long f = std::max(0L, at - reach); f <= std::min(long(novelty.size()) - 1, at + reach); ++f)
        if (novelty[f] > here) return false;
    return true;
}

// Spearman's correlation: the ordinary correlation taken on ranks, so only the order of the values
// matters and not their scale. Both lists need the same length. A list that is empty or all equal
// has no order to compare and gives 0.
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::vector<double> ra = ranks(a), rb = ranks(b);
    const double n = double(a.size()), mean = (n + 1) / 2;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (ra[i] - mean) * (rb[i] - mean);
        aa += (ra[i] - mean) * (ra[i] - mean);
        bb += (rb[i] - mean) * (rb[i] - mean);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Looks for semitones in the sound itself, not in the song's data. Each frame's spectrum is
// reduced to peaks, the peaks to notes and the notes to pitch classes; then runs of frames with
// the same clashing pair are joined and timed. Octaves are folded together, so a C against the C#
// an octave higher counts as well.
std::vector<HeardClash> heardClashes(const StereoBuffer& audio, double minimumSeconds) {
    constexpr long size = 8192;
    const long hop = loudnessStep;
    const long frames = long(audio.left.size()) / hop;
    const double hzPerBin = double(sampleRate) / size;
    const long lowBin = long(50 / hzPerBin), highBin = long(2000 / hzPerBin);
    // Per frame, a bit per clashing pair of pitch classes (bit c: c against c + 1).
    std::vector<unsigned> pairs(frames, 0);
    std::vector<std::complex<double>> spectrum(size);
    std::vector<double> power(size / 2 + 1);
    for (long f = 0; f < frames; ++f) {
        monoSpectrumAt(audio, f * hop + hop / 2, spectrum);
        for (long bin = 0; bin <= size / 2; ++bin) power[bin] = std::norm(spectrum[bin]);
        // Tonal peaks: local maxima 10 dB over the mean of the bins 4-16 away.
        struct Peak {
            double hz, power;
        };
        std::vector<Peak> peaks;
        double strongest = 0;
        for (long bin = lowBin; bin <= highBin; ++bin) {
            // Strict on the left and not on the right, so two equal neighbouring bins yield one
            // peak, at the lower bin.
            if (power[bin] <= power[bin - 1] || power[bin] < power[bin + 1]) continue;
            double around = 0;
            int count = 0;
            for (long d = 4; d <= 16; ++d) {
                around += power[bin - d] + power[bin + d];
                count += 2;
            }
            if (power[bin] < 10 * around / count) continue;
            // The peak's place between bins, from a parabola through the log powers.
            const double a = std::log(power[bin - 1] + 1e-30), b = std::log(power[bin] + 1e-30),
                         c = std::log(power[bin + 1] + 1e-30);
            // The shift is in bins. Log powers of 1, 3 and 2 give 0.5 * (1 - 2) / (1 - 6 + 2),
            // about 0.17 of a bin upwards. Below some 90 Hz a semitone is narrower than one 5.4 Hz
            // bin, so the bin number alone could not name the note. Where the three points do not
            // curve downwards, the shift is 0.
            const double shift = a - 2 * b + c < 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
            peaks.push_back({(double(bin) + shift) * hzPerBin, power[bin]});
            strongest = std::max(strongest, power[bin]);
        }
        if (peaks.empty() || strongest < 1e-12) continue;
        // Strip the harmonics, lowest first, then keep the notes loud enough to be heard.
        std::vector<Peak> notes;
        // Peaks were collected by rising frequency, so a lower note is already in the list when
        // its harmonics are tested. Comparing with kept notes alone means a dropped harmonic
        // cannot remove further peaks.
        for (const Peak& peak : peaks) {
            bool harmonic = false;
            for (const Peak& note : notes) {
                // With 220 Hz kept, a peak at 663 Hz has a ratio of 3.01 and goes as the third
                // harmonic, and one at 330 Hz goes as an odd half. One at 233 Hz has a ratio of
                // 1.06, which rounds to 1 and to 2 halves, and stays: that is the semitone being
                // looked for.
                const double ratio = peak.hz / note.hz, n = std::round(ratio), twice = std::round(2 * ratio);
                harmonic |= n >= 2 && std::fabs(ratio / n - 1) < 0.02;
                // Over a note whose own fundamental the filters took away
                // (a pad high-passed above its root), the octave is the
                // lowest peak left and its partials fall on odd halves of it.
                harmonic |= twice >= 3 && int(twice) % 2 == 1 && std::fabs(2 * ratio / twice - 1) < 0.01;
            }
            if (!harmonic) notes.push_back(peak);
        }
        bool present[12] = {false};
        for (const Peak& note : notes) {
            if (note.power < strongest * 0.01) continue;  // 20 dB
            const double pitch = 69 + 12 * std::log2(note.hz / 440.0);
            // A peak more than a third of a semitone from the nearest note is not assigned to any:
            // 450 Hz is 0.39 of a semitone above A and is left out.
            if (std::fabs(pitch - std::round(pitch)) > 1.0 / 3) continue;
            present[(long(std::round(pitch)) % 12 + 12) % 12] = true;
        }
        // The wrap from 11 to 0 covers B against C, which is bit 11.
        for (int c = 0; c < 12; ++c)
            if (present[c] && present[(c + 1) % 12]) pairs[f] |= 1u << c;
    }
    // Runs of each pair, long enough to be heard, merged where they overlap.
    // A window reaches half its length either side of its frame, so a run
    // of frames is that much (less one hop) longer than the sound in it.
    const double smear = double(size - hop) / sampleRate, frameSeconds = double(hop) / sampleRate;
    // Taking a window of about 0.19 s and a step of 0.1 s, the smear is about 0.09 s, and a
    // minimum of 0.5 s needs 5.9 steps, rounded up to 6 frames. The small subtraction keeps a
    // quotient that is whole but for rounding error from costing one frame more.
    const long shortest = long(std::ceil((minimumSeconds + smear) / frameSeconds - 1e-9));
    std::vector<int> heard(frames, -1);  // the pair class heard in the frame, or -1
    // Pairs are taken from C upwards and a frame keeps the first one written to it, so where two
    // long runs overlap the lower pair class names the shared frames. Runs that are too short
    // leave no mark.
    for (int c = 0; c < 12; ++c)
        for (long f = 0; f < frames;) {
            if (!(pairs[f] >> c & 1)) {
                ++f;
                continue;
            }
            long end = f;
            while (end < frames && (pairs[end] >> c & 1)) ++end;
            if (end - f >= shortest)
                for (long g = f; g < end; ++g)
                    if (heard[g] < 0) heard[g] = c;
            f = end;
        }
    std::vector<HeardClash> found;
    for (long f = 0; f < frames;) {
        if (heard[f] < 0) {
            ++f;
            continue;
        }
        long end = f;
        while (end < frames && heard[end] >= 0) ++end;
        // Neighbouring or overlapping runs come out as one clash, so no second is counted twice,
        // and it carries the pair of its first frame: C against C# in frames 20-25 and E against F
        // in 24-30 become one clash named C against C#. Half the smear comes off each end, so
        // frames 20-25 alone read as about 2.04 to 2.56 s.
        found.push_back({f * frameSeconds + smear / 2, end * frameSeconds - smear / 2, heard[f], (heard[f] + 1) % 12});
        f = end;
    }
    return found;
}

// Takes a curve with one value per millisecond and reduces each beat to its highest value, then
// reports the median beat and the deepest one with its start time. When no value is above 0, the
// deepest cut stays 0 and its time stays at from.
BeatCuts beatCuts(const std::vector<float>& cutDb, double from, double to, double beatSeconds) {
    std::vector<float> perBeat;
    BeatCuts cuts{0, 0, from};
    // The margin of a millisecond keeps rounding in the repeated addition from adding a sliver of
    // a beat at the end. The last beat is cut off at to, and the loop ends early where the curve
    // does.
    for (double at = from; at + 0.001 < to; at += beatSeconds) {
        const size_t begin = size_t(std::lround(at * 1000)),
                     end = std::min(cutDb.size(), size_t(std::lround(std::min(to, at + beatSeconds) * 1000)));
        if (begin >= end) break;
        perBeat.push_back(*std::max_element(cutDb.begin() + long(begin), cutDb.begin() + long(end)));
        if (perBeat.back() > cuts.deepestDb) {
            cuts.deepestDb = perBeat.back();
            cuts.deepestAt = at;
        }
    }
    if (perBeat.empty()) return cuts;
    std::sort(perBeat.begin(), perBeat.end());
    // With an even number of beats this is the upper of the two middle ones: 0, 1, 3 and 6 give 3.
    cuts.medianDb = perBeat[perBeat.size() / 2];
    return cuts;
}

// Runs the measures that need the whole track first, since sections and scenes both read from the
// same steps and curves. Sections take their borders from the song's rows and scenes from the
// script's milliseconds.
MusicFigures analyseMusic(const StereoBuffer& audio, const Song& song) {
    MusicFigures figures;
    const std::vector<double> steps = kWeightedSteps(audio);
    figures.lufs = integratedLoudness(steps, 0, steps.size());
    figures.truePeakDb = truePeakDb(audio);
    figures.rangeLu = loudnessRange(steps, 0, steps.size());
    const long length = long(audio.left.size());
    figures.momentary = momentaryLoudness(steps);
    figures.novelty = noveltyCurve(audio);
    figures.topChanges = strongestChanges(figures.novelty, 20);
    figures.narrowNovelty = noveltyCurve(audio, narrowKernel);
    figures.narrowTopChanges = strongestChanges(figures.narrowNovelty, 20);
    figures.heardClashes = heardClashes(audio);
    const std::vector<HeardClash>& heard = figures.heardClashes;
    figures.heardClashSeconds = 0;
    for (const HeardClash& clash : heard) figures.heardClashSeconds += clash.end - clash.start;
    const std::vector<double> onsets = onsetTimes(song);
    // Collects the sections' energies, not their shares, so that a loud or long section weighs
    // accordingly in the figures for the whole track.
    BandEnergy total{};
    long row = 0;
    for (size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        const long from = std::min(length, rowStartSample(song, row));
        row += section.rows;
        // The last section runs to the end of the audio and so includes whatever rings on after
        // the final row. A track shorter than the song gives later sections empty ranges, not
        // ranges past its end.
        const long to = s + 1 == song.sections.size() ? length : std::min(length, rowStartSample(song, row));
        SectionFigures part;
        part.name = section.name;
        part.startSeconds = double(from) / sampleRate;
        part.endSeconds = double(to) / sampleRate;
        part.lufs = integratedLoudness(steps, size_t(from / loudnessStep), size_t(to / loudnessStep));
        const BandEnergy energy = bandEnergy(audio, from, to);
        for (int b = 0; b < bandCount; ++b) total[b] += energy[b];
        part.bands = sharesOf(energy);
        // Rank 0 means that there is none: the first section has no music before it to change
        // from. describeFigures prints it as a blank.
        part.noveltyRank = s == 0 ? 0 : noveltyRank(figures.novelty, part.startSeconds);
        figures.sections.push_back(part);
    }
    figures.bands = sharesOf(total);

    std::vector<double> loudness, motion;
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        SceneFigures part;
        part.scene = scene;
        const long from = std::min(length, long(std::lround(script::startOf(scene) / 1000.0 * sampleRate)));
        const long to = scene == script::sceneCount ? length
                                                    : std::min(length, long(std::lround(script::endOf(scene) / 1000.0 * sampleRate)));
        part.startSeconds = double(from) / sampleRate;
        part.endSeconds = double(to) / sampleRate;
        part.lufs = integratedLoudness(steps, size_t(from / loudnessStep), size_t(to / loudnessStep));
        part.bands = bandShares(audio, from, to);
        const StereoSpectrum spectrum = stereoSpectrum(audio, from, to);
        part.sideUnderMidDb = spectrum.sideUnderMidDb(100, 150);
        part.loudestLineHz = spectrum.loudestLineHz();
        // Scenes count from 1 and the table from 0, so sceneMotion needs an entry for each scene
        // of the script.
        part.motion = sceneMotion[scene - 1];
        part.noveltyRank = scene == 1 ? 0 : noveltyRank(figures.novelty, part.startSeconds);
        part.strongestNearby = scene == 1 || strongestNearby(figures.novelty, part.startSeconds, nearbySeconds);
        part.strongestWithinSecond = scene == 1 || strongestNearby(figures.novelty, part.startSeconds, closeSeconds);
        part.narrowRank = scene == 1 ? 0 : noveltyRank(figures.narrowNovelty, part.startSeconds);
        {
            // Short-term loudness (3 s windows, one every 100 ms, wholly inside the scene): highest less lowest.
            double high = silentLufs, low = 0;
            // A scene of 5 s has 50 steps and gets 21 windows, starting at steps 0 to 20. A scene
            // under 3 s gets none, high stays at silentLufs and the range is given as 0.
            for (long first = from / loudnessStep; first + 30 <= to / loudnessStep; ++first) {
                const double level = integratedLoudness(steps, size_t(first), size_t(first + 30));
                high = std::max(high, level);
                low = std::min(low, level);
            }
            part.rangeLu = high > silentLufs ? high - low : 0;
        }
        {
            // This total is a power sum that hides the track's band total inside these braces.
            // Starting just above zero, it gives a silent scene a centroid and an air share of 0
            // instead of an undefined division.
            double weighted = 0, total = 1e-30, air = 0;
            for (size_t bin = 1; bin < spectrum.mid.size(); ++bin) {
                const double p = spectrum.mid[bin] + spectrum.side[bin], hz = double(bin) * spectrum.hzPerBin;
                weighted += p * hz;
                total += p;
                if (hz >= 8000) air += p;
            }
            part.centroidHz = weighted / total;
            part.airShare = air / total;
        }
        part.sideAboveDb = spectrum.sideUnderMidDb(300, sampleRate / 2.0);
        // The floor of 0.1 s stands in for the length of a scene that lies wholly after the end of
        // the audio, where the length is 0.
        part.onsetsPerSecond =
            double(std::count_if(onsets.begin(), onsets.end(),
                                 [&](double t) { return t >= part.startSeconds && t < std::min(part.endSeconds, script::musicEnd / 1000.0); })) /
            std::max(0.1, part.endSeconds - part.startSeconds);
        // Adds only the part of a clash that lies inside the scene: one from 58 to 63 s gives 3 s
        // to a scene from 60 to 70 s and the rest to the scene before. Where they do not meet the
        // difference is negative and counts as 0.
        part.clashSeconds = 0;
        for (const HeardClash& clash : heard)
            part.clashSeconds += std::max(0.0, std::min(clash.end, part.endSeconds) - std::max(clash.start, part.startSeconds));
        // The last scene is left out of the comparison with motion. Both lists grow together,
        // which keeps them the same length and in the same order for rankCorrelation.
        if (scene < script::sceneCount) {
            loudness.push_back(part.lufs);
            motion.push_back(part.motion);
        }
        figures.scenes.push_back(part);
    }
    figures.motionCorrelation = rankCorrelation(loudness, motion);
    // Dividing milliseconds by 100 gives indices into the 100 ms steps. The scene numbers here and
    // in the next line are fixed, so they have to follow any renumbering in the script.
    figures.finaleRangeLu = loudnessRange(steps, size_t(script::startOf(9) / 100), size_t(script::endOf(14) / 100));
    // Indices 11, 12 and 13 are scenes 12, 13 and 14. The breakdown is held against the quieter
    // neighbour: with -12 and -11 LUFS around -18 the dip is 6 LU. It is negative when the
    // breakdown is louder than either one.
    figures.breakdownDipLu = std::min(figures.scenes[11].lufs, figures.scenes[13].lufs) - figures.scenes[12].lufs;

    const double afterEyes = script::endOf(1) / 1000.0;
    const std::vector<SoundingNote> notes = soundingNotes(song);
    figures.clashSeconds = 0;
    for (const Clash& clash : clashes(notes, song, afterEyes, shortestClash)) figures.clashSeconds += clash.end - clash.start;
    // Bars before the end of the first scene and bars with a negative share are passed over. If no
    // remaining bar is under 1, the share stays 1 and the bar's name stays empty.
    figures.lowestBarShare = 1;
    for (const BarHarmony& bar : chordToneShares(notes, song))
        if (bar.startSeconds >= afterEyes && bar.share >= 0 && bar.share < figures.lowestBarShare) {
            figures.lowestBarShare = bar.share;
            figures.lowestBar = bar.section + " bar " + std::to_string(bar.bar);
        }
    figures.hatSeconds = hatSeconds(song);
    return figures;
}

// Builds the report as tables of fixed column widths. Each heading repeats the widths of the rows
// below it, so a width changed in one format has to change in the other too. A piece longer than
// the buffer is cut at 511 characters by snprintf.
std::string describeFigures(const MusicFigures& figures) {
    std::string text;
    char line[512];
    // Each cell is a space and seven places, as in the headings made from bandName: a share of
    // 0.253 becomes 25.3 in that width.
    auto bandColumns = [&](const BandShares& bands) {
        std::string columns;
        char cell[32];
        for (double share : bands) {
            std::snprintf(cell, sizeof cell, " %7.1f", 100 * share);
            columns += cell;
        }
        return columns;
    };
    std::snprintf(line, sizeof line, "integrated loudness %6.1f LUFS\ntrue peak           %6.1f dBTP\nloudness range      %6.1f LU\n",
                  figures.lufs, figures.truePeakDb, figures.rangeLu);
    text += line;
    // Writes two heading rows at once. The second is left without a line break so that the loop
    // below can append the band names to it.
    std::snprintf(line, sizeof line, "\n%-10s %13s %6s %7s  energy share (%%) per band (Hz)\n%-10s %13s %6s %7s",
                  "section", "seconds", "LUFS", "change", "", "", "", "rank");
    text += line;
    for (int b = 0; b < bandCount; ++b) {
        std::snprintf(line, sizeof line, " %7s", bandName(b));
        text += line;
    }
    text += "\n";
    for (const SectionFigures& section : figures.sections) {
        // The string made by to_string lives until the whole call has ended, so its pointer is
        // valid while snprintf reads it.
        std::snprintf(line, sizeof line, "%-10s %6.1f-%6.1f %6.1f %7s", section.name.c_str(), section.startSeconds,
                      section.endSeconds, section.lufs,
                      section.noveltyRank > 0 ? std::to_string(section.noveltyRank).c_str() : "");
        text += line;
        text += bandColumns(section.bands) + "\n";
    }
    std::snprintf(line, sizeof line, "%-10s %13s %6.1f %7s", "whole", "", figures.lufs, "");
    text += line;
    text += bandColumns(figures.bands) + "\n";
    text += "change rank: where the section starts, the music's change among all its changes (1: the strongest)\n";
    text += "the strongest changes (s):";
    for (double seconds : figures.topChanges) {
        std::snprintf(line, sizeof line, " %.1f", seconds);
        text += line;
    }
    text += "\n";

    std::snprintf(line, sizeof line,
                  "\n%-5s %13s %6s %6s %7s %9s %6s %7s  energy share (%%) per band (Hz)\n%-5s %13s %6s %6s %7s %9s %6s %7s",
                  "scene", "seconds", "LUFS", "motion", "change", "strongest", "side", "loudest", "", "", "", "", "rank",
                  "in +-2.5s", "dB", "line Hz");
    text += line;
    for (int b = 0; b < bandCount; ++b) {
        std::snprintf(line, sizeof line, " %7s", bandName(b));
        text += line;
    }
    text += "\n";
    for (const SceneFigures& scene : figures.scenes) {
        // Scene 1 holds true in strongestNearby without having been measured, so its cell is left
        // blank and does not say yes.
        std::snprintf(line, sizeof line, "%-5d %6.1f-%6.1f %6.1f %6.3f %7s %9s %6.1f %7.0f", scene.scene,
                      scene.startSeconds, scene.endSeconds, scene.lufs, scene.motion,
                      scene.noveltyRank > 0 ? std::to_string(scene.noveltyRank).c_str() : "",
                      scene.scene == 1 ? "" : scene.strongestNearby ? "yes" : "no", scene.sideUnderMidDb,
                      scene.loudestLineHz);
        text += line;
        text += bandColumns(scene.bands) + "\n";
    }
    text += "\nscene  range  centroid  onsets  air>8k  side>300  change rank  +-1 s  heard clash\n"
            "          LU        Hz     1/s       %        dB    2 s kernel             s\n";
    for (const SceneFigures& scene : figures.scenes) {
        std::snprintf(line, sizeof line, "%-5d %6.1f %9.0f %7.1f %7.2f %9.1f %12s %6s %12.1f\n", scene.scene, scene.rangeLu,
                      scene.centroidHz, scene.onsetsPerSecond, 100 * scene.airShare, scene.sideAboveDb,
                      scene.narrowRank > 0 ? std::to_string(scene.narrowRank).c_str() : "",
                      scene.scene == 1 ? "" : scene.strongestWithinSecond ? "yes" : "no", scene.clashSeconds);
        text += line;
    }
    text += "the strongest changes, 2 s kernel (s):";
    for (double seconds : figures.narrowTopChanges) {
        std::snprintf(line, sizeof line, " %.1f", seconds);
        text += line;
    }
    std::snprintf(line, sizeof line, "\nheard semitone clashes of %.1f s or more: %.1f s in all\n", shortestHeardClash,
                  figures.heardClashSeconds);
    text += line;
    // Indexed by pitch class with C at 0, the same numbering that heardClashes uses for its pairs.
    static const char* classes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
    for (const HeardClash& clash : figures.heardClashes) {
        std::snprintf(line, sizeof line, "  %.1f-%.1f s: %s against %s\n", clash.start, clash.end, classes[clash.lowClass],
                      classes[clash.highClass]);
        text += line;
    }
    // The scene numbers and the 0.1 s in this text are written out by hand and do not follow the
    // script or shortestClash when those change.
    std::snprintf(line, sizeof line,
                  "side: at 100-150 Hz, against the middle; loudest line: of the scene's mean spectrum\n"
                  "loudness against motion (scenes 1-14): rank correlation %.2f\n"
                  "frantic scenes (9-14): loudness range %.1f LU, the breakdown (13) %.1f LU under its neighbours\n"
                  "from the song's data: %.2f s of semitone clashes (0.1 s or more, after the eyes scene);\n"
                  "  lowest share of chord or pedal tones in a bar %.0f %% (%s); hi-hats play %.0f s\n",
                  figures.motionCorrelation, figures.finaleRangeLu, figures.breakdownDipLu, figures.clashSeconds, 100 * figures.lowestBarShare,
                  figures.lowestBar.c_str(), figures.hatSeconds);
    text += line;
    return text;
}

}  // namespace mediagen
