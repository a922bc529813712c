/*
 * Judges whether a block of bytes is a music track the show can play, by its Ogg pages alone and
 * without decoding any sound. checkMusicHeader looks at the first page only and can ask for more
 * bytes, so it suits data still arriving. musicProblem takes the whole data, runs that check
 * first, then walks page by page to the end and returns the first problem as text, or an empty
 * string. The page helpers check lengths before reading, and the checksum table is the only thing
 * kept between calls.
 */
#include "media/MusicCheck.h"

#include <cstdint>
#include <cstring>

namespace media {

namespace {

// An Ogg page: "OggS", version 0, flags, the 64-bit granule position, the
// stream's serial number, the page's sequence number, its checksum, the
// segment count and table, then the segments.
constexpr size_t pageHeaderBytes = 27;
constexpr unsigned char firstPageFlag = 2;
constexpr unsigned char lastPageFlag = 4;
// The identification packet: type 1, "vorbis", version, channels, rate,
// three bit rates, the block sizes and the framing bit.
constexpr size_t identificationBytes = 30;

// Built from single bytes, so neither alignment nor the machine's byte order matters. The caller
// makes sure that four bytes are there.
std::uint32_t little32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

// A CRC taken high bit first that starts at 0 and is not inverted at the end, so zlib's crc32
// gives other values. `page` must hold `bytes` bytes.
std::uint32_t oggPageChecksum(const unsigned char* page, size_t bytes) {
    static const auto table = [] {
        struct { std::uint32_t entry[256]; } t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t.entry[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < bytes; ++i) {
        // Bytes 22 to 25 hold the checksum itself and count as zero, as they did when it was
        // computed.
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table.entry[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

namespace {

// The page at `data` (`size` bytes left): its length in bytes, or 0 when it
// is not all there.
size_t pageLength(const unsigned char* data, size_t size) {
    if (size < pageHeaderBytes) return 0;
    const size_t segments = data[26];
    if (size < pageHeaderBytes + segments) return 0;
    // A page with one segment of 30 bytes is 27 + 1 + 30 = 58 bytes long.
    size_t length = pageHeaderBytes + segments;
    for (size_t s = 0; s < segments; ++s) length += data[pageHeaderBytes + s];
    return length <= size ? length : 0;
}

bool isPage(const unsigned char* data, size_t size) {
    return size >= 5 && std::memcmp(data, "OggS", 4) == 0 && data[4] == 0;
}

}  // namespace

// `why` is set only on refused and `format` only on playable. After needMore the caller can ask
// again with a longer run from the same start.
HeaderCheck checkMusicHeader(const unsigned char* data, size_t size, MusicFormat& format, std::string& why) {
    if (size < 5) return HeaderCheck::needMore;
    if (!isPage(data, size)) {
        why = "it is not an Ogg stream";
        return HeaderCheck::refused;
    }
    const size_t length = pageLength(data, size);
    if (length == 0) return HeaderCheck::needMore;
    const size_t segments = data[26];
    const unsigned char* body = data + pageHeaderBytes + segments;
    // The order matters: the segment count is tested before the first table entry is read, and the
    // body's length before its bytes.
    if (!(data[5] & firstPageFlag) || segments == 0 || data[pageHeaderBytes] != identificationBytes ||
        length - pageHeaderBytes - segments < identificationBytes || body[0] != 1 ||
        std::memcmp(body + 1, "vorbis", 6) != 0) {
        why = "it does not begin with a Vorbis header";
        return HeaderCheck::refused;
    }
    if (oggPageChecksum(data, length) != little32(data + 22)) {
        why = "its first page is damaged (its checksum is wrong)";
        return HeaderCheck::refused;
    }
    if (little32(body + 7) != 0 || !(body[29] & 1)) {
        why = "its Vorbis header is not one of Vorbis I";
        return HeaderCheck::refused;
    }
    const int channels = body[11];
    const std::uint32_t rate = little32(body + 12);
    if (channels < 1 || channels > 2) {
        why = "it has " + std::to_string(channels) + " channels, and the show plays one or two";
        return HeaderCheck::refused;
    }
    // Compared unsigned, so a rate with its top bit set counts as huge, not negative.
    if (rate < std::uint32_t(lowestMusicRate) || rate > std::uint32_t(highestMusicRate)) {
        why = "its sample rate of " + std::to_string(rate) + " Hz lies outside " + std::to_string(lowestMusicRate) +
              " to " + std::to_string(highestMusicRate) + " Hz";
        return HeaderCheck::refused;
    }
    format.channels = channels;
    format.rate = long(rate);
    return HeaderCheck::playable;
}

std::string musicProblem(const unsigned char* data, size_t size, MusicFormat& format) {
    std::string why;
    switch (checkMusicHeader(data, size, format, why)) {
        case HeaderCheck::refused: return why;
        // Here the data is complete, so needMore means that it ends too early.
        case HeaderCheck::needMore: return size == 0 ? "it is empty" : "it is cut short in its first page";
        case HeaderCheck::playable: break;
    }
    const std::uint32_t serial = little32(data + 14);
    std::uint32_t sequence = 0;
    size_t at = 0;
    bool ended = false;
    while (at < size) {
        const std::string where = " at byte " + std::to_string(at);
        // With a last page ending at byte 58 of 60, the loop comes round once more and reports
        // byte 58.
        if (ended) return "it goes on past the end of its stream" + where;
        if (!isPage(data + at, size - at)) return "it is damaged" + where + " (no Ogg page there)";
        const size_t length = pageLength(data + at, size - at);
        if (length == 0) return "it is cut short" + where + " (its last page is not whole)";
        const unsigned char* page = data + at;
        if (oggPageChecksum(page, length) != little32(page + 22)) return "it is damaged" + where + " (a checksum is wrong)";
        // Tested before the sequence number, so a second stream is not reported as missing pages.
        if (little32(page + 14) != serial) return "it holds more than one stream";
        if (little32(page + 18) != sequence) return "pages are missing" + where;
        if (at > 0 && (page[5] & firstPageFlag)) return "it holds more than one stream";
        ended = page[5] & lastPageFlag;
        ++sequence;
        at += length;
    }
    // Data cut exactly between two pages passes every test above; only the absent end flag shows
    // it.
    if (!ended) return "it is cut short (its last page does not end the stream)";
    return "";
}

}  // namespace media
