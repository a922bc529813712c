#pragma once
// Whether a music file is one the show can play, read from its bytes before
// any decoder sees them: one Ogg Vorbis stream of one or two channels at
// 8,000 to 192,000 samples a second, every Ogg page whole (its checksum
// right, none missing) and the last one marking the stream's end. A decoder
// handed a header that claims a rate of 2^31 - 1 overran its buffers; a
// damaged or cut stream played (or exported) as silence without a word.
// The demo, the capture tool and the web player's decoder all ask here, so
// they refuse the same files for the same reasons. Plain C++, without SDL
// or a Vorbis library. What is checked is the Ogg framing and the
// identification header: the audio packets themselves are left to the
// decoder (the capture tool, which decodes all it exports, refuses a stream
// that does not decode to its end).
#include <cstddef>
#include <cstdint>
#include <string>

namespace media {

constexpr long lowestMusicRate = 8000;     // samples a second
constexpr long highestMusicRate = 192000;  // samples a second

// What the identification header says.
struct MusicFormat {
    int channels = 0;  // 1 or 2 once checked
    long rate = 0;     // samples a second
};

enum class HeaderCheck { playable, needMore, refused };

// Reads the identification header on the first Ogg page of `data` (the
// file's first `size` bytes): playable, with `format` filled in; needMore
// when the first page is not all there yet; or refused, with `why` (a
// phrase to follow "cannot load the music NAME: ").
HeaderCheck checkMusicHeader(const unsigned char* data, size_t size, MusicFormat& format, std::string& why);

// The whole file: the header as above, then every page. "" when the show
// can play it, else why not (as above).
std::string musicProblem(const unsigned char* data, size_t size, MusicFormat& format);

// Ogg's checksum of a page of `bytes` bytes (CRC-32, polynomial 0x04c11db7,
// not reflected, from 0), its own checksum field taken as zero.
std::uint32_t oggPageChecksum(const unsigned char* page, size_t bytes);

// The largest music file read whole, in bytes (the show's is about 4 MB).
constexpr size_t largestMusicFile = 64u << 20;

}  // namespace media
