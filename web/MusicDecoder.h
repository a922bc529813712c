#pragma once
// The Ogg Vorbis track decoded by stb_vorbis as its bytes arrive, a piece at
// a time, so the page can play the start of the music while the rest is
// still downloading, without holding the whole file and the whole decoded
// track at once.
//
// The page hands over the file's bytes in order (room(), then append()),
// says when they are all there (finish()), and calls read() for each piece
// of decoded samples.
#include <cstddef>
#include <cstdint>
#include <vector>

struct stb_vorbis;

class MusicDecoder {
public:
    static constexpr int pieceFrames = 16384;  // sample frames in each piece read() delivers, but the last

    ~MusicDecoder() { reset(); }

    // Space for `bytes` more bytes of the file, valid until the next call;
    // the caller writes them there, then says how many with append().
    unsigned char* room(int bytes);
    void append(int bytes);
    // The next bytes continue from the start of an Ogg page further on in
    // the file (a link's moment fetched first): the headers must be read
    // already (read() returned 0 after them). Decoding resumes at the page
    // after the next whole one, and pieceFrame() says where each piece then
    // lies in the track, from the pages' sample positions.
    bool resume();
    // No more bytes will come. A file cut short (its last Ogg page missing
    // or incomplete, so no end-of-stream mark) is reported by read().
    void finish();

    // Decodes as far as the bytes so far allow: a whole piece, so the number
    // of sample frames now in samples() (pieceFrames, or fewer for the
    // track's last piece); 0 when more bytes are needed, or at the end;
    // -1 when the data is not a Vorbis stream of one or two channels, or is
    // corrupt or cut short.
    int read();
    bool ended() const { return atEnd; }  // every sample delivered
    const float* samples(int channel) const { return piece[channel].data(); }

    // Known once the headers are decoded (read() returned anything but -1
    // after them); 0 before.
    int channels() const { return channelCount; }
    int rate() const { return sampleRate; }
    long long framesDelivered() const { return delivered; }  // sample frames handed out so far
    // The track's sample frame the piece read() last returned begins at
    // (from 0 and back to back, but after resume()).
    long long pieceFrame() const { return lastPieceFrame; }

    // Back to an empty decoder, ready for a file from its start.
    void reset();

private:
    static constexpr size_t keptTail = 65536 + 27 + 255;  // bytes: more than the largest Ogg page

    bool openStream(int& error);
    int fail();
    // The last Ogg page's sample position when the bytes end with a whole
    // page marked end-of-stream, else -1.
    long long finalGranule() const;

    stb_vorbis* stream = nullptr;
    std::vector<unsigned char> input;  // bytes received and not yet consumed, from `consumed` to `filled`
    size_t consumed = 0;
    size_t filled = 0;
    bool finished = false;  // finish() called
    bool failed = false;
    bool atEnd = false;
    int channelCount = 0;
    int sampleRate = 0;     // samples per second
    long long delivered = 0;
    // Where the next sample frame taken into a piece lies in the track; -1
    // after resume() until a decoded frame's position is known.
    long long nextFrame = 0;
    long long pieceBegins = 0;     // the track's frame of the piece being filled
    long long lastPieceFrame = 0;  // of the piece last returned
    long long total = -1;   // sample frames in the whole track, once the last page is known
    // The decoded frame not yet copied into a piece: stb_vorbis's own
    // buffers, valid until the next decode call.
    float** frame = nullptr;
    int frameFrames = 0;
    int frameUsed = 0;
    std::vector<float> piece[2];  // the piece being filled, one buffer per channel
    int pieceFill = 0;            // sample frames in it
};
