#pragma once
// Turns a Song into stereo samples, row by row, and masters the result to a
// steady loudness under a peak ceiling.
#include "music/Song.h"

#include <functional>
#include <vector>

namespace mediagen {

struct StereoBuffer {
    std::vector<float> left, right;  // samples at sampleRate, full scale = 1.0
};

// Checks that every order list names a known track and known patterns, and
// that every pattern parses. Throws std::runtime_error naming the first fault.
void validateSong(const Song& song);

// Renders the whole song, tail included (validating it first). `progress` gets the rendered
// fraction 0..1 now and then.
StereoBuffer renderSong(const Song& song, const std::function<void(double)>& progress);

// Scales the buffer to an average loudness of `targetRmsDb` dBFS and holds
// every sample under `ceilingDb` dBFS with a look-ahead limiter (no clipping).
void masterBuffer(StereoBuffer& audio, double targetRmsDb, double ceilingDb);

// Start of the row `row` in samples (rows need not be whole samples long).
long rowStartSample(const Song& song, long row);

}  // namespace mediagen
