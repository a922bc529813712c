#include "web/MusicDecoder.h"

#include "media/MusicCheck.h"

#include <algorithm>
#include <cstring>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

unsigned char* MusicDecoder::room(int bytes) {
    // Consumed bytes are dropped once they are most of the buffer, but for
    // the last page's worth, which finish() reads the track's length from.
    const size_t drop = std::min(consumed, filled > keptTail ? filled - keptTail : 0);
    if (drop > 0 && drop >= filled / 2) {
        std::memmove(input.data(), input.data() + drop, filled - drop);
        filled -= drop;
        consumed -= drop;
    }
    if (input.size() < filled + size_t(bytes)) input.resize(filled + size_t(bytes));
    return input.data() + filled;
}

void MusicDecoder::append(int bytes) { filled = std::min(input.size(), filled + size_t(std::max(bytes, 0))); }

void MusicDecoder::finish() {
    finished = true;
    total = finalGranule();
}

bool MusicDecoder::resume() {
    if (!stream || failed || atEnd) return false;
    stb_vorbis_flush_pushdata(stream);
    consumed = filled = 0;
    frame = nullptr;
    frameFrames = frameUsed = pieceFill = 0;
    nextFrame = -1;
    return true;
}

int MusicDecoder::fail() {
    failed = true;
    return -1;
}

bool MusicDecoder::openStream(int& error) {
    // stb_vorbis takes a null or empty block for a FILE*: never hand it one.
    if (consumed == filled) {
        error = VORBIS_need_more_data;
        return false;
    }
    int used = 0;
    stream = stb_vorbis_open_pushdata(input.data() + consumed, int(filled - consumed), &used, &error, nullptr);
    if (!stream) return false;
    consumed += size_t(used);
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    channelCount = info.channels;
    sampleRate = int(info.sample_rate);
    for (int c = 0; c < 2; ++c) piece[c].assign(pieceFrames, 0.0f);
    return true;
}

int MusicDecoder::read() {
    if (failed) return -1;
    if (atEnd) return 0;
    if (!stream) {
        // The identification header first, as the demo checks it: a rate
        // the page's audio cannot take (2^31 - 1) or more than two channels
        // is refused before the decoder is opened.
        media::MusicFormat format;
        std::string why;
        const media::HeaderCheck header = media::checkMusicHeader(input.data() + consumed, filled - consumed, format, why);
        if (header == media::HeaderCheck::refused) return fail();
        if (header == media::HeaderCheck::needMore) return finished ? fail() : 0;
        int error = 0;
        if (!openStream(error)) {
            // Too few bytes for the headers yet, or not Vorbis at all.
            if (error == VORBIS_need_more_data && !finished) return 0;
            return fail();
        }
        if (channelCount < 1 || channelCount > 2 || sampleRate <= 0) return fail();
    }

    for (;;) {
        // Copy what the last decoded frame still holds.
        const int take = std::min(frameFrames - frameUsed, pieceFrames - pieceFill);
        if (take > 0 && pieceFill == 0) pieceBegins = nextFrame;
        if (take > 0) nextFrame += take;
        for (int c = 0; c < channelCount && take > 0; ++c)
            std::copy_n(frame[c] + frameUsed, take, piece[c].data() + pieceFill);
        frameUsed += std::max(take, 0);
        pieceFill += std::max(take, 0);
        if (pieceFill == pieceFrames) break;

        int channelsOut = 0;
        int samples = 0;
        // A frame's samples start where the decoder stood before it (known
        // again after resume() once a whole page's position was read).
        const long long before = stb_vorbis_get_sample_offset(stream);
        const int used = consumed == filled ? 0
                                            : stb_vorbis_decode_frame_pushdata(stream, input.data() + consumed,
                                                                               int(filled - consumed), &channelsOut,
                                                                               &frame, &samples);
        consumed += size_t(used);
        frameFrames = samples;
        frameUsed = 0;
        if (samples > 0 && nextFrame < 0) {
            // Resumed: frames whose place is not known yet are skipped.
            if (before < 0) samples = frameFrames = 0;
            else nextFrame = before;
            if (samples == 0) continue;
        }
        if (used == 0 && samples == 0) {
            if (!finished) return 0;  // more bytes needed; the piece so far waits for them
            if (total < 0) return fail();
            atEnd = true;
            break;
        }
    }
    int got = pieceFill;
    // The last page's position is the track's true length: the final frame
    // decodes to more samples than the track holds.
    if (total >= 0 && pieceBegins + got > total) got = int(std::max(0LL, total - pieceBegins));
    pieceFill = 0;
    lastPieceFrame = pieceBegins;
    delivered += got;
    if (got == 0 && atEnd) return 0;
    return got;
}

long long MusicDecoder::finalGranule() const {
    // An Ogg page: "OggS", version, flags (4 = end of stream), the 64-bit
    // granule position, serial, sequence, checksum, the segment count and
    // table, then the segments. Pages are at most 65307 bytes.
    const unsigned char* data = input.data();
    const size_t end = filled;
    const size_t earliest = end > 65307 ? end - 65307 : 0;
    for (size_t at = end >= 27 ? end - 27 : 0; at + 27 <= end && at >= earliest; --at) {
        if (std::memcmp(data + at, "OggS", 4) == 0 && data[at + 4] == 0) {
            const size_t segments = data[at + 26];
            size_t length = 27 + segments;
            if (at + length <= end) {
                for (size_t s = 0; s < segments; ++s) length += data[at + 27 + s];
                if (at + length == end) {
                    if (!(data[at + 5] & 4)) return -1;
                    unsigned long long granule = 0;
                    for (int b = 7; b >= 0; --b) granule = (granule << 8) | data[at + 6 + b];
                    return granule > (1ULL << 62) ? -1 : (long long)granule;
                }
            }
        }
        if (at == 0) break;
    }
    return -1;
}

void MusicDecoder::reset() {
    if (stream) stb_vorbis_close(stream);
    stream = nullptr;
    input.clear();
    consumed = filled = 0;
    finished = failed = atEnd = false;
    channelCount = sampleRate = 0;
    delivered = 0;
    nextFrame = pieceBegins = lastPieceFrame = 0;
    total = -1;
    frame = nullptr;
    frameFrames = frameUsed = pieceFill = 0;
}
