#pragma once
// The music track: renders the song, masters it and writes it as Ogg Vorbis.
#include <string>

namespace mediagen {

// Loudness targets of the finished track (before Vorbis coding, which moves
// peaks by a fraction of a decibel).
inline constexpr double musicRmsDb = -14.0;     // average loudness, dBFS
inline constexpr double musicCeilingDb = -2.5;  // highest sample, dBFS

// Renders, encodes and writes the track to `path`, with progress lines on
// standard output. Throws std::runtime_error on failure.
void writeMusic(const std::string& path);

}  // namespace mediagen
