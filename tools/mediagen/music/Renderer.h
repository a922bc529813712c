#pragma once
// Turns a Song into stereo samples, row by row, and masters the result to a
// loudness under a true-peak ceiling.
#include "music/Song.h"

#include <functional>
#include <string>
#include <vector>

namespace mediagen {

struct StereoBuffer {
    std::vector<float> left, right;  // samples at sampleRate, full scale = 1.0
};

// One row of a pattern, parsed.
struct PatternRow {
    enum class Kind { Continue, Release, Play } kind = Kind::Continue;
    std::vector<std::pair<int, double>> notes;  // (MIDI note, or -1 for the fixed pitch; velocity)
};

// The rows of a pattern's text. Throws std::runtime_error on a bad token.
std::vector<PatternRow> parsePattern(const Pattern& pattern);

// An entry of an order list, "bassA+3": pattern name and transposition.
struct PatternReference {
    std::string name;
    int transpose = 0;  // semitones
};
PatternReference parseReference(const std::string& entry);

// Checks that every order list names a known track and known patterns, and
// that every pattern parses. Throws std::runtime_error naming the first fault.
void validateSong(const Song& song);

// Renders the whole song, tail included (validating it first). `progress` gets the rendered
// fraction 0..1 now and then.
StereoBuffer renderSong(const Song& song, const std::function<void(double)>& progress);

// What the mastering did.
struct MasteringReport {
    double gainDb = 0;           // gain before the limiter
    double lufs = 0;             // integrated loudness reached
    std::vector<float> cutDb;    // the limiter's deepest cut in each millisecond, dB (0: untouched)
};

// Takes away what lies under `highPassHz` (two poles), makes the low end
// mono (what differs between the channels in the bass: under 250 Hz, with four poles), brings the buffer to
// `targetLufs` integrated loudness and holds its true peak (4x oversampled)
// under `ceilingDbtp` with a look-ahead limiter (no clipping).
MasteringReport masterBuffer(StereoBuffer& audio, double targetLufs, double ceilingDbtp, double highPassHz);

// Start of the row `row` in samples (rows need not be whole samples long).
long rowStartSample(const Song& song, long row);

}  // namespace mediagen
