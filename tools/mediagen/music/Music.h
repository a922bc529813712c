#pragma once
// The music track: renders the song, masters it and writes it as Ogg Vorbis.
#include "music/Renderer.h"

#include <functional>
#include <string>

namespace mediagen {

// Mastering targets of the finished track. The ceiling leaves room for the
// Vorbis coding, which moves peaks by a few tenths of a decibel; the track
// as shipped stays under -1 dBTP.
inline constexpr double musicLufs = -14.0;         // integrated loudness, LUFS
inline constexpr double musicCeilingDbtp = -2.1;   // true peak before coding, dBTP
inline constexpr double musicHighPassHz = 28.0;    // nothing below: it only shakes speakers
inline constexpr float musicVorbisQuality = 0.5f;  // the encoder's variable bit rate quality (-0.1..1.0)

// The song rendered and mastered, as it goes to the encoder.
struct MasteredMusic {
    StereoBuffer audio;
    MasteringReport mastering;
};
MasteredMusic makeMusic(const Song& song, const std::function<void(double)>& progress);

// Renders, encodes and writes the track to `path`, with progress lines on
// standard output. Throws std::runtime_error on failure.
void writeMusic(const std::string& path);

}  // namespace mediagen
