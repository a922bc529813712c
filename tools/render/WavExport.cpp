/*
 * Streams a WAV file front to back: header, leading silence, decoded music, closing silence. Every
 * length is worked out from the frame schedule before the first byte goes out, so the output is
 * never rewound, which lets it be a pipe. In return the three loops together must write exactly
 * the number of sample frames the header promises. One buffer serves all of them.
 */
#include "tools/render/WavExport.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Lowest byte first whatever the host's own order: 0x0102 in two bytes gives 02, 01.
void putLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> wavHeader(int rate, int channels, std::uint32_t dataBytes) {
    std::vector<unsigned char> h;
    const char* riff = "RIFF";
    h.insert(h.end(), riff, riff + 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the data.
    putLittle(h, 36 + dataBytes, 4);
    const char* wave = "WAVEfmt ";
    h.insert(h.end(), wave, wave + 8);
    putLittle(h, 16, 4);                      // size of the format chunk
    putLittle(h, 1, 2);                       // integer PCM
    putLittle(h, std::uint32_t(channels), 2);
    putLittle(h, std::uint32_t(rate), 4);
    putLittle(h, std::uint32_t(rate * channels * 2), 4);  // bytes per second
    putLittle(h, std::uint32_t(channels * 2), 2);         // bytes per sample frame
    putLittle(h, 16, 2);                                  // bits per sample
    const char* data = "data";
    h.insert(h.end(), data, data + 4);
    putLittle(h, dataBytes, 4);
    return h;
}

// Closes the decoder however the export ends.
struct VorbisFile {
    OggVorbis_File file;
    // Set only once ov_fopen has succeeded, so the destructor never clears a file that was not
    // opened.
    bool open = false;
    ~VorbisFile() {
        if (open) ov_clear(&file);
    }
};

}  // namespace

bool writeMusicWav(const std::string& oggPath, const FrameSchedule& schedule, long long firstFrame,
                   long long endFrame, OutputFile& out, std::string& error, long long leadFrames) {
    VorbisFile track;
    if (ov_fopen(oggPath.c_str(), &track.file) != 0) {
        error = "cannot decode the music '" + oggPath + "' (missing or not Ogg Vorbis)";
        return false;
    }
    track.open = true;
    const vorbis_info* info = ov_info(&track.file, -1);
    const int rate = int(info->rate);
    const int channels = info->channels;
    // Both ends come from the same mapping, so two ranges that meet at a frame also meet at the
    // same sample, with no gap or overlap.
    const long long first = schedule.firstSampleOf(firstFrame, rate);
    const long long end = schedule.firstSampleOf(endFrame, rate);
    const long long lead = schedule.firstSampleOf(leadFrames, rate);
    const long long frameBytes = 2LL * channels;
    // WAV sizes are 32-bit, and the RIFF size holds 36 bytes more than the data. In stereo the
    // limit is 1073741814 sample frames. Tested before the header is written, so a refused range
    // leaves no output from here.
    if ((lead + end - first) * frameBytes > 0xFFFFFFFFLL - 36) {
        error = "the range is too long for one WAV file";
        return false;
    }
    const std::vector<unsigned char> header =
        wavHeader(rate, channels, std::uint32_t((lead + end - first) * frameBytes));
    if (!out.write(header.data(), header.size(), error)) return false;
    // Starts out as zeros, which the loop for the leading silence writes as they are; it must
    // therefore run before any decoding fills the buffer.
    std::vector<char> buffer(65536);
    for (long long left = lead; left > 0;) {
        const long long n = std::min<long long>(left, (long long)buffer.size() / frameBytes);
        if (!out.write(buffer.data(), size_t(n * frameBytes), error)) return false;
        left -= n;
    }

    // A seek is only possible inside the track; a range that starts after its
    // end is silence throughout.
    const long long trackLength = ov_pcm_total(&track.file, -1);
    long long position = first;
    if (first < trackLength && ov_pcm_seek(&track.file, first) != 0) {
        error = "cannot seek in the music '" + oggPath + "'";
        return false;
    }
    while (position < end && position < trackLength) {
        const long long wanted = std::min<long long>(end - position, (long long)buffer.size() / frameBytes);
        int section = 0;
        // Asks for little-endian, 16-bit, signed samples. ov_read may give fewer bytes than
        // wanted, so the position moves by what came.
        const long got = ov_read(&track.file, buffer.data(), int(wanted * frameBytes), 0, 2, 1, &section);
        if (got < 0) {
            error = "the music '" + oggPath + "' is damaged";
            return false;
        }
        if (got == 0) break;  // the track ended earlier than its length said
        if (!out.write(buffer.data(), size_t(got), error)) return false;
        position += got / frameBytes;
    }
    // The buffer still holds decoded music here and must be zeroed before it can serve as silence.
    // This tail also makes up for a track that stopped early.
    std::fill(buffer.begin(), buffer.end(), 0);
    while (position < end) {
        const long long n = std::min<long long>(end - position, (long long)buffer.size() / frameBytes);
        if (!out.write(buffer.data(), size_t(n * frameBytes), error)) return false;
        position += n;
    }
    return true;
}
