#pragma once
// The Ogg Vorbis track decoded by stb_vorbis, a piece at a time, so the page
// can fill its Web Audio buffer without holding the whole track twice.
#include <vector>

struct stb_vorbis;

class MusicDecoder {
public:
    static constexpr int pieceFrames = 16384;  // sample frames per read()

    ~MusicDecoder() { close(); }

    // False when the file is missing or is not a Vorbis stream of one or two
    // channels; a corrupt stream can also show up later, as a read() of -1.
    bool open(const char* path);
    int channels() const { return channelCount; }
    int rate() const { return sampleRate; }
    int length() const { return frameCount; }  // sample frames in the whole track

    // Decodes the next piece: the number of sample frames now in samples(),
    // 0 at the end of the track, -1 when the stream is corrupt.
    int read();
    const float* samples(int channel) const { return pieces[channel].data(); }
    void close();

private:
    stb_vorbis* stream = nullptr;
    int channelCount = 0;
    int sampleRate = 0;   // samples per second
    int frameCount = 0;   // sample frames
    int framesRead = 0;   // sample frames delivered so far
    std::vector<float> pieces[2];  // the last piece, one buffer per channel
};
