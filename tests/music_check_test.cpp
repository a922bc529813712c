// The music check the demo, the capture tool and the web player share
// (media/MusicCheck.h), on the generated track and on crafted copies of it:
// each refusal must say why, a first page still arriving must ask for more,
// and the track itself must pass with its own channels and rate.
#include "media/MusicCheck.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, so each test asserts a size before it
// indexes into the bytes.
std::vector<unsigned char> readMusic() {
    std::ifstream in(std::string(buildpaths::mediaDir) + "/murkwen_music.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lowest byte first, as Ogg stores its numbers: 44100 (0xAC44) becomes 44 AC 00 00.
void writeLittle32(std::vector<unsigned char>& bytes, size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The page starting at `at`: its length.
size_t pageLength(const std::vector<unsigned char>& bytes, size_t at) {
    // A page is 27 fixed bytes, the last of them the number of segments, then one length byte per
    // segment, then the segments themselves. One segment of 30 bytes makes 27 + 1 + 30 = 58. `at`
    // must be the start of a page that is wholly there.
    size_t length = 27 + bytes[at + 26];
    for (size_t s = 0; s < bytes[at + 26]; ++s) length += bytes[at + 27 + s];
    return length;
}

void fixChecksum(std::vector<unsigned char>& bytes, size_t at) {
    // The old checksum is still in the page while the new one is computed, so this relies on those
    // four bytes counting as zero, as Ogg defines the sum.
    writeLittle32(bytes, at + 22, media::oggPageChecksum(bytes.data() + at, pageLength(bytes, at)));
}

TEST(MusicCheck, TheTrackPassesAndCraftedCopiesAreRefusedSayingWhy) {
    const std::vector<unsigned char> track = readMusic();
    ASSERT_GT(track.size(), 100000u);
    media::MusicFormat format;
    EXPECT_EQ(media::musicProblem(track.data(), track.size(), format), "");
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.rate, 44100);

    const size_t header = 27 + track[26];  // the identification packet on the first page
    // `at` counts from the start of the packet: 7 is the version, 11 the channels, 12 the rate.
    // The checksum is made right again so that the changed value, not a damaged page, is what gets
    // refused.
    const auto withHeader = [&](size_t at, std::uint32_t value, int bytes) {
        std::vector<unsigned char> copy = track;
        for (int i = 0; i < bytes; ++i) copy[header + at + i] = static_cast<unsigned char>(value >> (8 * i));
        fixChecksum(copy, 0);
        return copy;
    };
    size_t lastPage = 0;
    // Hops from page to page; the last start seen before the end of the file is the last page's.
    for (size_t at = 0; at < track.size(); at += pageLength(track, at)) lastPage = at;
    std::vector<unsigned char> noEnd = track;
    // Bit 4 of a page's flag byte marks the end of the stream.
    noEnd[lastPage + 5] &= ~4;
    fixChecksum(noEnd, lastPage);
    std::vector<unsigned char> flipped = track;
    // The checksum is left as it was here, since its mismatch is what this case is about.
    flipped[track.size() / 2] ^= 0x40;
    std::vector<unsigned char> twice = track;
    twice.insert(twice.end(), track.begin(), track.end());
    // The second page taken out: the sequence numbers skip one.
    const size_t second = pageLength(track, 0);
    // The pages that remain keep their own valid checksums, so only the gap in their numbering
    // gives the cut away.
    std::vector<unsigned char> skipped(track.begin(), track.begin() + long(second));
    skipped.insert(skipped.end(), track.begin() + long(second + pageLength(track, second)), track.end());

    const struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // A part of the expected message, never empty: a copy wrongly accepted has an empty
        // reason, and the search below then fails too.
        const char* said;
    } cases[] = {
        {"a rate of 2^31 - 1", withHeader(12, 0x7FFFFFFF, 4), "sample rate of 2147483647 Hz lies outside 8000 to 192000 Hz"},
        {"a rate of 2^32 - 1", withHeader(12, 0xFFFFFFFF, 4), "sample rate of 4294967295 Hz"},
        {"a rate of 7,999", withHeader(12, 7999, 4), "sample rate of 7999 Hz"},
        {"a rate of 192,001", withHeader(12, 192001, 4), "sample rate of 192001 Hz"},
        {"no channels", withHeader(11, 0, 1), "0 channels"},
        {"three channels", withHeader(11, 3, 1), "3 channels"},
        {"not Vorbis I", withHeader(7, 1, 4), "not one of Vorbis I"},
        {"a header changed, its checksum not", [&] { auto c = track; c[header + 12] ^= 1; return c; }(), "first page is damaged"},
        {"cut to 5,000 bytes", std::vector<unsigned char>(track.begin(), track.begin() + 5000), "cut short at byte"},
        {"cut in half", std::vector<unsigned char>(track.begin(), track.begin() + long(track.size() / 2)), "cut short at byte"},
        {"its end mark taken away", noEnd, "its last page does not end the stream"},
        {"a bit flipped", flipped, "a checksum is wrong"},
        {"a page taken out", skipped, "pages are missing"},
        {"twice over", twice, "goes on past the end of its stream"},
        {"empty", {}, "it is empty"},
        {"not Ogg", std::vector<unsigned char>(4096, 'x'), "not an Ogg stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        media::MusicFormat unused;
        const std::string why = media::musicProblem(c.bytes.data(), c.bytes.size(), unused);
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
    }
}

TEST(MusicCheck, AFirstPageStillArrivingAsksForMore) {
    const std::vector<unsigned char> track = readMusic();
    ASSERT_GT(track.size(), 100u);
    const size_t firstPage = pageLength(track, 0);
    // Nothing yet, the capture pattern alone, the fixed header without its segment table, and one
    // byte short of the page.
    for (size_t size : {size_t(0), size_t(4), size_t(27), firstPage - 1}) {
        media::MusicFormat format;
        std::string why;
        EXPECT_EQ(media::checkMusicHeader(track.data(), size, format, why), media::HeaderCheck::needMore) << size;
    }
    media::MusicFormat format;
    std::string why;
    // The first page alone is enough for a verdict; no byte of the second is needed.
    EXPECT_EQ(media::checkMusicHeader(track.data(), firstPage, format, why), media::HeaderCheck::playable) << why;
}

}  // namespace
