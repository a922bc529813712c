#include "web/MusicDecoder.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

bool MusicDecoder::open(const char* path) {
    close();
    int error = 0;
    stream = stb_vorbis_open_filename(path, &error, nullptr);
    if (!stream) return false;
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    channelCount = info.channels;
    sampleRate = int(info.sample_rate);
    frameCount = int(stb_vorbis_stream_length_in_samples(stream));
    if (channelCount < 1 || channelCount > 2 || sampleRate <= 0 || frameCount <= 0) {
        close();
        return false;
    }
    for (int c = 0; c < channelCount; ++c) pieces[c].assign(pieceFrames, 0.0f);
    return true;
}

int MusicDecoder::read() {
    if (!stream) return -1;
    float* out[2] = {pieces[0].data(), channelCount > 1 ? pieces[1].data() : nullptr};
    int got = 0;
    while (got < pieceFrames && framesRead + got < frameCount) {
        float* at[2] = {out[0] + got, out[1] ? out[1] + got : nullptr};
        const int n = stb_vorbis_get_samples_float(stream, channelCount, at, pieceFrames - got);
        if (n == 0) break;
        got += n;
    }
    // A stream that ends before its stated length is corrupt.
    if (got == 0 && framesRead < frameCount) return -1;
    framesRead += got;
    return got;
}

void MusicDecoder::close() {
    if (stream) stb_vorbis_close(stream);
    stream = nullptr;
    channelCount = sampleRate = frameCount = framesRead = 0;
}
