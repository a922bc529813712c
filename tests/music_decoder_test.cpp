// The web player's streaming music decoder, natively: fed the track's bytes
// in pieces of any size it must give exactly the samples stb_vorbis's
// whole-file decoder gives (the player's old path, and the length the
// native mixer plays), and a file that is not Vorbis or is cut short must be
// reported, not played as a shorter track.
#include "media/MusicCheck.h"
#include "support/BuildPaths.h"
#include "support/Files.h"
#include "web/MusicDecoder.h"

#include <gtest/gtest.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string musicPath = std::string(buildpaths::mediaDir) + "/murkwen_music.ogg";

struct Decoded {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples[2];
    bool failed = false;
};

// The whole file at once, stb_vorbis's pull decoder.
Decoded decodeWhole(const std::string& path) {
    Decoded out;
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) {
        out.failed = true;
        return out;
    }
    out.channels = stb_vorbis_get_info(v).channels;
    out.rate = int(stb_vorbis_get_info(v).sample_rate);
    std::vector<float> a(4096), b(4096);
    float* buffers[2] = {a.data(), b.data()};
    for (int n; (n = stb_vorbis_get_samples_float(v, out.channels, buffers, 4096)) > 0;)
        for (int c = 0; c < out.channels; ++c) out.samples[c].insert(out.samples[c].end(), buffers[c], buffers[c] + n);
    stb_vorbis_close(v);
    return out;
}

// `bytes` handed to the decoder `chunk` bytes at a time, reading after each.
Decoded decodeStreamed(const std::vector<unsigned char>& bytes, size_t chunk) {
    Decoded out;
    MusicDecoder decoder;
    auto drain = [&] {
        for (int n; (n = decoder.read()) != 0;) {
            if (n < 0) {
                out.failed = true;
                return;
            }
            EXPECT_TRUE(n == MusicDecoder::pieceFrames || decoder.ended()) << "a short piece before the end";
            out.channels = decoder.channels();
            out.rate = decoder.rate();
            for (int c = 0; c < out.channels; ++c)
                out.samples[c].insert(out.samples[c].end(), decoder.samples(c), decoder.samples(c) + n);
        }
    };
    for (size_t at = 0; at < bytes.size() && !out.failed; at += chunk) {
        const int n = int(std::min(chunk, bytes.size() - at));
        std::memcpy(decoder.room(n), bytes.data() + at, size_t(n));
        decoder.append(n);
        drain();
    }
    if (out.failed) return out;
    decoder.finish();
    drain();
    if (!out.failed) {
        EXPECT_TRUE(decoder.ended());
    }
    return out;
}

}  // namespace

TEST(MusicDecoder, StreamedInAnyPiecesEqualsTheWholeFileDecoded) {
    const std::string file = testsupport::readFile(musicPath);
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    if (bytes.empty()) GTEST_SKIP() << "needs the generated music (none at " << musicPath << ")";
    const Decoded whole = decodeWhole(musicPath);
    ASSERT_FALSE(whole.failed);
    // Smaller than a page, about a network read, the whole file at once.
    for (size_t chunk : {size_t(1000), size_t(65536), bytes.size()}) {
        SCOPED_TRACE("pieces of " + std::to_string(chunk) + " bytes");
        const Decoded streamed = decodeStreamed(bytes, chunk);
        ASSERT_FALSE(streamed.failed);
        EXPECT_EQ(streamed.channels, whole.channels);
        EXPECT_EQ(streamed.rate, whole.rate);
        for (int c = 0; c < whole.channels; ++c) {
            ASSERT_EQ(streamed.samples[c].size(), whole.samples[c].size()) << "channel " << c;
            EXPECT_TRUE(streamed.samples[c] == whole.samples[c]) << "channel " << c;
        }
    }
}

// `bytes` with the identification header's bytes from `at` (11: the
// channels, 12: the rate) replaced, the first page's checksum made right
// again, as a crafted file would have it.
std::vector<unsigned char> withHeader(std::vector<unsigned char> bytes, size_t at, std::vector<unsigned char> values) {
    const size_t body = 27 + bytes[26];
    std::copy(values.begin(), values.end(), bytes.begin() + long(body + at));
    size_t length = body;
    for (size_t s = 0; s < bytes[26]; ++s) length += bytes[27 + s];
    const std::uint32_t crc = media::oggPageChecksum(bytes.data(), length);
    for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    return bytes;
}

TEST(MusicDecoder, ReportsWhatIsNotAWholeVorbisStream) {
    const std::string file = testsupport::readFile(musicPath);
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    if (bytes.empty()) GTEST_SKIP() << "needs the generated music (none at " << musicPath << ")";
    const std::string text = "murkwen";
    std::vector<unsigned char> notVorbis;
    while (notVorbis.size() < 4096) notVorbis.insert(notVorbis.end(), text.begin(), text.end());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not Ogg Vorbis", notVorbis},
        {"headers only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8000)},
        {"cut in the middle", std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))},
        {"last byte missing", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)},
        {"a rate of 2^31 - 1", withHeader(bytes, 12, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"a rate of 2^32 - 1", withHeader(bytes, 12, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a rate of 7,999", withHeader(bytes, 12, {0x3F, 0x1F, 0, 0})},
        {"three channels", withHeader(bytes, 11, {3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decodeStreamed(c.bytes, 65536).failed);
    }
}

namespace {

// Byte offsets of the file's Ogg pages with each page's sample position.
struct Page {
    size_t at;
    long long granule;
};
std::vector<Page> oggPages(const std::vector<unsigned char>& bytes) {
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= bytes.size();) {
        EXPECT_EQ(0, std::memcmp(bytes.data() + at, "OggS", 4)) << "no page at byte " << at;
        long long granule = 0;
        for (int b = 7; b >= 0; --b) granule = (granule << 8) | bytes[at + 6 + size_t(b)];
        size_t length = 27 + bytes[at + 26];
        for (size_t s = 0; s < bytes[at + 26]; ++s) length += bytes[at + 27 + s];
        pages.push_back({at, granule});
        at += length;
    }
    return pages;
}

}  // namespace

// A link's moment: the headers, then the file from a page far into it. Every
// piece must lie where its samples lie in the whole track, up to its end.
TEST(MusicDecoder, ResumedAtALaterPagePlacesEachPieceAtItsPositionInTheTrack) {
    const std::string file = testsupport::readFile(musicPath);
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    const Decoded whole = decodeWhole(musicPath);
    ASSERT_FALSE(whole.failed);
    const std::vector<Page> pages = oggPages(bytes);
    size_t headers = 0;
    while (headers < pages.size() && pages[headers].granule == 0) ++headers;
    ASSERT_LT(headers + 10, pages.size());

    for (const size_t page : {headers + 1, pages.size() / 3, pages.size() - 6}) {
        SCOPED_TRACE("resumed at page " + std::to_string(page));
        MusicDecoder decoder;
        const size_t headerBytes = pages[headers].at;
        std::memcpy(decoder.room(int(headerBytes)), bytes.data(), headerBytes);
        decoder.append(int(headerBytes));
        ASSERT_EQ(0, decoder.read());
        ASSERT_TRUE(decoder.resume());
        long long first = -1, last = 0;
        for (size_t at = pages[page].at; at < bytes.size(); at += 5000) {
            const int n = int(std::min<size_t>(5000, bytes.size() - at));
            std::memcpy(decoder.room(n), bytes.data() + at, size_t(n));
            decoder.append(n);
            if (at + size_t(n) == bytes.size()) decoder.finish();
            for (int got; (got = decoder.read()) != 0;) {
                ASSERT_GT(got, 0);
                const long long from = decoder.pieceFrame();
                if (first < 0) first = from;
                ASSERT_TRUE(from == first || from == last) << "a gap or an overlap at frame " << from;
                ASSERT_LE(from + got, (long long)whole.samples[0].size());
                for (int c = 0; c < whole.channels; ++c)
                    for (int i = 0; i < got; ++i)
                        ASSERT_NEAR(whole.samples[c][size_t(from + i)], decoder.samples(c)[i], 1e-4f)
                            << "channel " << c << ", frame " << from + i;
                last = from + got;
            }
        }
        EXPECT_TRUE(decoder.ended());
        EXPECT_EQ((long long)whole.samples[0].size(), last);
        // It picks up within two pages of where its bytes begin.
        EXPECT_GE(first, pages[page - 1].granule);
        EXPECT_LE(first, pages[page + 2].granule);
    }
}
