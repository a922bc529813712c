#include "music/Renderer.h"

#include "music/Loudness.h"
#include "music/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace mediagen {

namespace {

int parseNote(const std::string& text, double& velocity) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = text[0];
    velocity = std::islower(static_cast<unsigned char>(letter)) ? 0.6 : 1.0;
    const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (index < 0 || index > 6 || text.size() < 2) throw std::runtime_error("bad note \"" + text + "\" in a pattern");
    int semitone = offsets[index];
    size_t at = 1;
    if (text[at] == '#') { ++semitone; ++at; }
    else if (text[at] == 'b') { --semitone; ++at; }
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        throw std::runtime_error("bad note \"" + text + "\" in a pattern");
    const int octave = std::stoi(text.substr(at));
    return 12 * (octave + 1) + semitone;
}

// A pattern reference of an order list: name and transposition.
struct OrderEntry {
    const std::vector<PatternRow>* rows;
    int transpose;
};

}  // namespace

std::vector<PatternRow> parsePattern(const Pattern& pattern) {
    std::vector<PatternRow> rows;
    std::istringstream in(pattern.rows);
    std::string token;
    while (in >> token) {
        if (token == "|") continue;
        PatternRow row;
        if (token == ".") {
        } else if (token == "^") {
            row.kind = PatternRow::Kind::Release;
        } else if (token == "x" || token == "X" || token == "o") {
            row.kind = PatternRow::Kind::Play;
            row.notes.push_back({-1, token == "X" ? 1.25 : token == "o" ? 0.45 : 1.0});
        } else {
            row.kind = PatternRow::Kind::Play;
            std::istringstream chord(token);
            std::string note;
            while (std::getline(chord, note, '+')) {
                double velocity = 1.0;
                const int midi = parseNote(note, velocity);
                row.notes.push_back({midi, velocity});
            }
        }
        rows.push_back(row);
    }
    if (rows.empty()) throw std::runtime_error("empty pattern " + pattern.name);
    return rows;
}

PatternReference parseReference(const std::string& entry) {
    const size_t sign = entry.find_last_of("+-");
    if (sign == std::string::npos || sign == 0) return {entry, 0};
    return {entry.substr(0, sign), std::stoi(entry.substr(sign))};
}

long rowStartSample(const Song& song, long row) {
    return std::lround(double(row) * song.rowSeconds * sampleRate);
}

void validateSong(const Song& song) {
    std::map<std::string, bool> known;
    for (const Pattern& pattern : song.patterns) {
        parsePattern(pattern);
        known[pattern.name] = true;
    }
    for (const Section& section : song.sections) {
        for (const auto& [trackName, names] : section.orders) {
            bool trackKnown = false;
            for (const Track& track : song.tracks) trackKnown |= track.name == trackName;
            if (!trackKnown) throw std::runtime_error("section " + section.name + " names an unknown track " + trackName);
            for (const std::string& name : names) {
                const std::string base = parseReference(name).name;
                if (!known.count(base))
                    throw std::runtime_error("section " + section.name + " names an unknown pattern " + base);
            }
        }
    }
}

StereoBuffer renderSong(const Song& song, const std::function<void(double)>& progress) {
    validateSong(song);
    std::map<std::string, std::vector<PatternRow>> patterns;
    for (const Pattern& pattern : song.patterns) patterns[pattern.name] = parsePattern(pattern);

    long totalRows = 0;
    for (const Section& section : song.sections) totalRows += section.rows;
    const long songSamples = rowStartSample(song, totalRows);
    const long tailSamples = long(song.tailSeconds * sampleRate);
    const long totalSamples = songSamples + tailSamples;

    StereoBuffer out;
    out.left.assign(totalSamples, 0.0f);
    out.right.assign(totalSamples, 0.0f);
    std::vector<float> echoSend(totalSamples, 0.0f), reverbSend(totalSamples, 0.0f);

    std::vector<std::vector<std::unique_ptr<Voice>>> voices(song.tracks.size());
    auto trackIndex = [&](const std::string& name) {
        for (size_t t = 0; t < song.tracks.size(); ++t)
            if (song.tracks[t].name == name) return t;
        throw std::runtime_error("order list names an unknown track " + name);
    };
    auto releaseAll = [](std::vector<std::unique_ptr<Voice>>& list) {
        for (auto& voice : list) voice->release();
    };
    auto renderSpan = [&](long from, long to) {
        for (auto& list : voices) {
            for (auto& voice : list)
                voice->render(&out.left[from], &out.right[from], &echoSend[from], &reverbSend[from], int(to - from));
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& v) { return v->finished(); }),
                       list.end());
        }
    };

    long row = 0;
    for (const Section& section : song.sections) {
        // Resolve this section's order lists once.
        std::vector<std::vector<OrderEntry>> orders(song.tracks.size());
        for (const auto& [trackName, names] : section.orders) {
            const size_t t = trackIndex(trackName);
            for (const std::string& name : names) {
                const PatternReference reference = parseReference(name);
                auto found = patterns.find(reference.name);
                if (found == patterns.end()) throw std::runtime_error("unknown pattern " + reference.name);
                orders[t].push_back({&found->second, reference.transpose});
            }
        }
        for (int r = 0; r < section.rows; ++r, ++row) {
            const double dynamics = std::pow(10.0, (section.levelDb + section.rampDb * r / section.rows) / 20.0);
            for (size_t t = 0; t < song.tracks.size(); ++t) {
                const Instrument& instrument = song.tracks[t].instrument;
                if (orders[t].empty()) {
                    if (r == 0) releaseAll(voices[t]);
                    continue;
                }
                // Find the row of the order list that falls on r, cycling the list.
                long cycle = 0;
                for (const OrderEntry& entry : orders[t]) cycle += long(entry.rows->size());
                long offset = r % cycle;
                const OrderEntry* entry = &orders[t][0];
                for (const OrderEntry& candidate : orders[t]) {
                    if (offset < long(candidate.rows->size())) {
                        entry = &candidate;
                        break;
                    }
                    offset -= long(candidate.rows->size());
                }
                const PatternRow& current = (*entry->rows)[offset];
                if (current.kind == PatternRow::Kind::Release) {
                    releaseAll(voices[t]);
                } else if (current.kind == PatternRow::Kind::Play) {
                    if (instrument.mono) releaseAll(voices[t]);
                    for (size_t n = 0; n < current.notes.size(); ++n) {
                        const auto [midi, played] = current.notes[n];
                        const double velocity = played * dynamics;
                        const int pitch = (midi < 0 ? instrument.fixedPitch : midi) + entry->transpose;
                        const uint64_t seed = (uint64_t(t) << 40) ^ (uint64_t(row) << 8) ^ n;
                        voices[t].push_back(std::make_unique<Voice>(instrument, pitch, velocity, seed));
                    }
                }
            }
            renderSpan(rowStartSample(song, row), rowStartSample(song, row + 1));
            if (row % 64 == 0) progress(double(rowStartSample(song, row)) / totalSamples);
        }
    }
    for (auto& list : voices) releaseAll(list);
    constexpr long block = 4096;
    for (long at = songSamples; at < totalSamples; at += block) renderSpan(at, std::min(at + block, totalSamples));

    // The shared effects, over the whole song at once.
    Echo echo(song.delaySeconds, song.delayFeedback);
    Reverb reverb(song.reverbRoom, song.reverbDamping);
    std::vector<float> silence(block, 0.0f);
    for (long at = 0; at < totalSamples; at += block) {
        const int count = int(std::min(block, totalSamples - at));
        echo.process(&echoSend[at], silence.data(), &out.left[at], &out.right[at], count);
        // The echoes feed the reverb as well, so repeats sit in the same room.
        reverb.process(&reverbSend[at], &out.left[at], &out.right[at], count);
    }

    // Fade the very end to silence, evenly in decibels, as a room dies
    // away: 60 dB over the fade, and the last millisecond to nothing.
    const long fade = long(song.fadeSeconds * sampleRate), last = sampleRate / 1000;
    for (long i = 0; i < fade && i < totalSamples; ++i) {
        const double fromEnd = double(i) / double(fade);  // 0 at the last sample, 1 where the fade starts
        const float gain = float(std::pow(10.0, -3.0 * (1.0 - fromEnd)) * std::min(1.0, double(i) / double(last)));
        out.left[totalSamples - 1 - i] *= gain;
        out.right[totalSamples - 1 - i] *= gain;
    }
    progress(1.0);
    return out;
}

namespace {

// The limiter's gain for each sample (0..1] that holds `peaks` (the true-peak
// envelope) times `gain` under `ceiling` (linear).
std::vector<float> limiterGain(const std::vector<float>& peaks, double gain, double ceiling) {
    const size_t count = peaks.size();
    // The gain each sample needs to stay under the ceiling.
    std::vector<float> need(count);
    for (size_t i = 0; i < count; ++i) {
        const double peak = peaks[i] * gain;
        need[i] = float(peak > ceiling ? ceiling / peak : 1.0);
    }
    // Look ahead: the minimum over +-window, then a moving average over the
    // window. Every average around a sample only spans values at or under
    // that sample's need, so the smoothed gain never lets a peak through.
    const long window = sampleRate / 400;  // 2.5 ms
    std::vector<float> minimum(count);
    std::deque<size_t> candidates;  // indices of increasing need: a sliding-window minimum
    for (long i = 0, ahead = 0; i < long(count); ++i) {
        for (; ahead < long(count) && ahead <= i + window; ++ahead) {
            while (!candidates.empty() && need[candidates.back()] >= need[ahead]) candidates.pop_back();
            candidates.push_back(size_t(ahead));
        }
        while (long(candidates.front()) < i - window) candidates.pop_front();
        minimum[i] = need[candidates.front()];
    }
    const long half = window / 2;
    double running = 0;
    for (long i = -half; i <= half; ++i) running += minimum[std::clamp(i, 0L, long(count) - 1)];
    // Release: after a peak the gain climbs back slowly (about 80 ms).
    const double release = 1.0 - std::exp(-1.0 / (0.08 * sampleRate));
    double current = 1.0;
    std::vector<float> gains(count);
    for (long i = 0; i < long(count); ++i) {
        const double smooth = running / double(2 * half + 1);
        running += minimum[std::min(i + half + 1, long(count) - 1)];
        running -= minimum[std::max(i - half, 0L)];
        current = std::min(smooth, current + (1.0 - current) * release);
        gains[i] = float(current);
    }
    return gains;
}

StereoBuffer applyGain(const StereoBuffer& audio, double gain, const std::vector<float>& limiter) {
    StereoBuffer out;
    out.left.resize(audio.left.size());
    out.right.resize(audio.right.size());
    for (size_t i = 0; i < audio.left.size(); ++i) {
        const double g = gain * limiter[i];
        out.left[i] = float(audio.left[i] * g);
        out.right[i] = float(audio.right[i] * g);
    }
    return out;
}

// Under this the mix is mono. The side is high-passed with four poles
// there, so at 150 Hz it keeps under a tenth of its level (-19 dB) and at
// 100 Hz under a hundredth: two poles at 150 Hz left a third of it at
// 100-150 Hz, where the bass and the kick live.
constexpr double monoBelowHz = 250;

// A two-pole Butterworth high-pass (bilinear), in place on one channel.
void highPass(std::vector<float>& channel, double hz) {
    const double k = std::tan(M_PI * hz / sampleRate), q = M_SQRT1_2;
    const double a0 = 1 + k / q + k * k;
    const double b0 = 1 / a0, a1 = 2 * (k * k - 1) / a0, a2 = (1 - k / q + k * k) / a0;
    double z1 = 0, z2 = 0;
    for (float& sample : channel) {
        const double in = sample, out = b0 * in + z1;
        z1 = -2 * b0 * in - a1 * out + z2;
        z2 = b0 * in - a2 * out;
        sample = float(out);
    }
}

}  // namespace

MasteringReport masterBuffer(StereoBuffer& audio, double targetLufs, double ceilingDbtp, double highPassHz) {
    MasteringReport report;
    if (highPassHz > 0) {
        highPass(audio.left, highPassHz);
        highPass(audio.right, highPassHz);
    }
    // The low end in the middle: what differs between the channels in the
    // bass (the reverb's and the detuned voices' wandering) is taken away, so
    // a phone's or laptop's summed speaker loses none of the bass.
    std::vector<float> side(audio.left.size());
    for (size_t i = 0; i < side.size(); ++i) side[i] = 0.5f * (audio.left[i] - audio.right[i]);
    std::vector<float> sideHigh = side;
    highPass(sideHigh, monoBelowHz);
    highPass(sideHigh, monoBelowHz);
    for (size_t i = 0; i < side.size(); ++i) {
        const float lowSide = side[i] - sideHigh[i];
        audio.left[i] -= lowSide;
        audio.right[i] += lowSide;
    }
    const double loudness = integratedLoudness(audio);
    if (loudness <= silentLufs) return report;
    const double ceiling = std::pow(10.0, ceilingDbtp / 20.0);
    // The limiter sees the true peaks; scaling is linear, so they are found once.
    std::vector<float> peaks = truePeakEnvelope(audio.left);
    {
        const std::vector<float> right = truePeakEnvelope(audio.right);
        for (size_t i = 0; i < peaks.size(); ++i) peaks[i] = std::max(peaks[i], right[i]);
    }
    // The limiter takes some loudness away where it works; a few rounds of
    // adjusting the gain bring the result to the target.
    double gainDb = targetLufs - loudness;
    std::vector<float> limiter;
    StereoBuffer trial;
    for (int round = 0;; ++round) {
        limiter = limiterGain(peaks, std::pow(10.0, gainDb / 20.0), ceiling);
        trial = applyGain(audio, std::pow(10.0, gainDb / 20.0), limiter);
        report.lufs = integratedLoudness(trial);
        if (round == 4 || std::fabs(report.lufs - targetLufs) < 0.02) break;
        gainDb += targetLufs - report.lufs;
    }
    audio = std::move(trial);
    report.gainDb = gainDb;
    const size_t perMillisecond = sampleRate / 1000;
    for (size_t at = 0; at < limiter.size(); at += perMillisecond) {
        float lowest = 1;
        for (size_t i = at; i < std::min(limiter.size(), at + perMillisecond); ++i) lowest = std::min(lowest, limiter[i]);
        report.cutDb.push_back(-20 * std::log10(lowest));
    }
    return report;
}

}  // namespace mediagen
