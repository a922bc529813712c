#pragma once
// Ogg Vorbis encoding of a stereo buffer with libvorbisenc, into memory.
#include "music/Renderer.h"

#include <functional>
#include <vector>

namespace mediagen {

// The stream's serial number. Fixed, so the same samples give the same bytes.
inline constexpr int oggSerialNumber = 0x4D75726B;  // "Murk"

// Encodes at 44.1 kHz stereo, variable bit rate of the given quality
// (-0.1..1.0). `progress` gets the encoded fraction 0..1 now and then.
std::vector<unsigned char> encodeOggVorbis(const StereoBuffer& audio, float quality,
                                           const std::function<void(double)>& progress);

}  // namespace mediagen
