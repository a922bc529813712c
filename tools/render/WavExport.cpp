#include "tools/render/WavExport.h"

#include "media/MusicCheck.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Lowest byte first whatever the host's own order: 0x0102 in two bytes gives 02, 01.
void putLittle(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Every size in the header is computed in 64 bits by the caller and checked
// against the format's 32-bit fields (4 GB) before it is written.
std::vector<unsigned char> wavHeader(std::uint32_t rate, std::uint32_t channels, std::uint32_t byteRate,
                                     std::uint32_t dataBytes) {
    std::vector<unsigned char> h;
    const char* riff = "RIFF";
    h.insert(h.end(), riff, riff + 4);
    putLittle(h, 36 + dataBytes, 4);
    const char* wave = "WAVEfmt ";
    h.insert(h.end(), wave, wave + 8);
    putLittle(h, 16, 4);                      // size of the format chunk
    putLittle(h, 1, 2);                       // integer PCM
    putLittle(h, channels, 2);
    putLittle(h, rate, 4);
    putLittle(h, byteRate, 4);          // bytes per second
    putLittle(h, channels * 2, 2);      // bytes per sample frame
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
    // The music was checked before (media/MusicCheck.h); the decoder's own
    // view is checked again, as it is what the sizes are computed from.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < media::lowestMusicRate ||
        info->rate > media::highestMusicRate) {
        error = "the music '" + oggPath + "' is not one the show can play";
        return false;
    }
    const int rate = int(info->rate);
    const int channels = info->channels;
    const long long first = schedule.firstSampleOf(firstFrame, rate);
    const long long end = schedule.firstSampleOf(endFrame, rate);
    const long long lead = schedule.firstSampleOf(leadFrames, rate);
    const long long frameBytes = 2LL * channels;
    const std::uint64_t dataBytes = std::uint64_t(lead + end - first) * std::uint64_t(frameBytes);
    const std::uint64_t byteRate = std::uint64_t(rate) * std::uint64_t(frameBytes);
    if (dataBytes > 0xFFFFFFFFull - 36 || byteRate > 0xFFFFFFFFull) {
        error = "the range is too long for one WAV file (4 GB at most)";
        return false;
    }
    const std::vector<unsigned char> header =
        wavHeader(std::uint32_t(rate), std::uint32_t(channels), std::uint32_t(byteRate), std::uint32_t(dataBytes));
    if (!out.write(header.data(), header.size(), error)) return false;
    std::vector<char> buffer(65536);
    for (long long left = lead; left > 0;) {
        const long long n = std::min<long long>(left, (long long)buffer.size() / frameBytes);
        if (!out.write(buffer.data(), size_t(n * frameBytes), error)) return false;
        left -= n;
    }

    // A seek is only possible inside the track; a range that starts after its
    // end is silence throughout.
    const long long trackLength = ov_pcm_total(&track.file, -1);
    if (trackLength < 0) {
        error = "cannot tell the length of the music '" + oggPath + "'";
        return false;
    }
    long long position = first;
    if (first < trackLength && ov_pcm_seek(&track.file, first) != 0) {
        error = "cannot seek in the music '" + oggPath + "'";
        return false;
    }
    while (position < end && position < trackLength) {
        const long long wanted = std::min<long long>(end - position, (long long)buffer.size() / frameBytes);
        int section = 0;
        const long got = ov_read(&track.file, buffer.data(), int(wanted * frameBytes), 0, 2, 1, &section);
        if (got < 0) {
            error = "the music '" + oggPath + "' is damaged";
            return false;
        }
        // A track that ends earlier than its length said is damaged: its
        // export would be silent from there on.
        if (got == 0) {
            error = "the music '" + oggPath + "' is damaged: it ends after " + std::to_string(position) + " of its " +
                    std::to_string(trackLength) + " samples";
            return false;
        }
        if (!out.write(buffer.data(), size_t(got), error)) return false;
        position += got / frameBytes;
    }
    std::fill(buffer.begin(), buffer.end(), 0);
    while (position < end) {
        const long long n = std::min<long long>(end - position, (long long)buffer.size() / frameBytes);
        if (!out.write(buffer.data(), size_t(n * frameBytes), error)) return false;
        position += n;
    }
    return true;
}
