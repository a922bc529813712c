#pragma once
// Decoding of an Ogg Vorbis file back into samples, to measure what ships.
#include "music/Renderer.h"

#include <string>

namespace mediagen {

// The file's first two channels (a mono file gives the same samples on
// both). Throws std::runtime_error when it cannot be read as Ogg Vorbis.
StereoBuffer readOggVorbis(const std::string& path);

}  // namespace mediagen
