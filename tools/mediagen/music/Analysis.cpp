#include "music/Analysis.h"

#include "music/Loudness.h"
#include "music/Synth.h"

#include <cmath>
#include <complex>
#include <cstdio>

namespace mediagen {

namespace {

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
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

}  // namespace

const char* bandName(int band) {
    static const char* names[bandCount] = {"<30", "30-120", "120-500", "0.5-2k", "2k-6k", ">6k"};
    return names[band];
}

namespace {

using BandEnergy = std::array<double, bandCount>;

BandEnergy bandEnergy(const StereoBuffer& audio, long from, long to) {
    // Hann-windowed frames of 8192 samples (5.4 Hz a bin, fine enough to keep
    // a 40 Hz bass out of the band under 30 Hz), half overlapping.
    constexpr long size = 8192;
    static const auto tables = [] {
        std::pair<std::vector<double>, std::vector<int>> t{std::vector<double>(size), std::vector<int>(size / 2 + 1)};
        for (long i = 0; i < size; ++i) t.first[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
        for (long bin = 0; bin <= size / 2; ++bin) {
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
    for (int b = 0; b < bandCount; ++b) shares[b] = total > 0 ? energy[b] / total : 0;
    return shares;
}

}  // namespace

BandShares bandShares(const StereoBuffer& audio, long from, long to) { return sharesOf(bandEnergy(audio, from, to)); }

MusicFigures analyseMusic(const StereoBuffer& audio, const Song& song) {
    MusicFigures figures;
    const std::vector<double> steps = kWeightedSteps(audio);
    figures.lufs = integratedLoudness(steps, 0, steps.size());
    figures.truePeakDb = truePeakDb(audio);
    figures.rangeLu = loudnessRange(steps, 0, steps.size());
    const long length = long(audio.left.size());
    figures.momentary = momentaryLoudness(steps);
    BandEnergy total{};
    long row = 0;
    for (size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        const long from = std::min(length, rowStartSample(song, row));
        row += section.rows;
        const long to = s + 1 == song.sections.size() ? length : std::min(length, rowStartSample(song, row));
        SectionFigures part;
        part.name = section.name;
        part.startSeconds = double(from) / sampleRate;
        part.endSeconds = double(to) / sampleRate;
        part.lufs = integratedLoudness(steps, size_t(from / loudnessStep), size_t(to / loudnessStep));
        const BandEnergy energy = bandEnergy(audio, from, to);
        for (int b = 0; b < bandCount; ++b) total[b] += energy[b];
        part.bands = sharesOf(energy);
        figures.sections.push_back(part);
    }
    figures.bands = sharesOf(total);
    return figures;
}

std::string describeFigures(const MusicFigures& figures) {
    std::string text;
    char line[256];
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
    std::snprintf(line, sizeof line, "\n%-10s %13s %6s  energy share (%%) per band (Hz)\n%-10s %13s %6s", "section",
                  "seconds", "LUFS", "", "", "");
    text += line;
    for (int b = 0; b < bandCount; ++b) {
        std::snprintf(line, sizeof line, " %7s", bandName(b));
        text += line;
    }
    text += "\n";
    for (const SectionFigures& section : figures.sections) {
        std::snprintf(line, sizeof line, "%-10s %6.1f-%6.1f %6.1f", section.name.c_str(), section.startSeconds,
                      section.endSeconds, section.lufs);
        text += line;
        text += bandColumns(section.bands) + "\n";
    }
    std::snprintf(line, sizeof line, "%-10s %13s %6.1f", "whole", "", figures.lufs);
    text += line;
    text += bandColumns(figures.bands) + "\n";
    return text;
}

}  // namespace mediagen
