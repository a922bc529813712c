// The page's decoding worker (page/decoder.js) runs this program: the music
// decoded piece by piece as its bytes arrive (MusicDecoder.h) and the
// pictures decoded as each arrives, off the page's thread, so the show keeps
// its pace on a slow processor while the rest of the site comes in.
#include "web/MusicDecoder.h"
#include "web/PictureDecoding.h"

#include <emscripten.h>

namespace {

// Two decoders of the one track: `which` 0 from the file's start, 1 from a
// link's moment (the headers, then the file from a page near the moment on).
MusicDecoder music[2];
MusicDecoder& decoder(int which) { return music[which == 1 ? 1 : 0]; }
DecodedPicture picture;  // the last one decoded, until the next

}  // namespace

extern "C" {

// The music: the worker writes each block of bytes at murkwen_music_room(which, n),
// says murkwen_music_append(which, n), and reads pieces (see MusicDecoder.h).
EMSCRIPTEN_KEEPALIVE unsigned char* murkwen_music_room(int which, int bytes) { return decoder(which).room(bytes); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_append(int which, int bytes) { decoder(which).append(bytes); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_resume(int which) { return decoder(which).resume() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void murkwen_music_finish(int which) { decoder(which).finish(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_read(int which) { return decoder(which).read(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_ended(int which) { return decoder(which).ended() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int murkwen_music_channels(int which) { return decoder(which).channels(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_rate(int which) { return decoder(which).rate(); }
EMSCRIPTEN_KEEPALIVE double murkwen_music_piece_frame(int which) { return double(decoder(which).pieceFrame()); }
EMSCRIPTEN_KEEPALIVE const float* murkwen_music_samples(int which, int channel) {
    return decoder(which).samples(channel);
}

// A PNG file's `length` bytes at `bytes` decoded; 0 when it cannot be. The
// pixels, size and channels then stay readable until the next call.
EMSCRIPTEN_KEEPALIVE int murkwen_picture_decode(const unsigned char* bytes, int length) {
    freeDecodedPicture(picture);
    picture = decodePicture(bytes, length);
    return picture.pixels ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const unsigned char* murkwen_picture_pixels() { return picture.pixels; }
EMSCRIPTEN_KEEPALIVE int murkwen_picture_width() { return picture.width; }
EMSCRIPTEN_KEEPALIVE int murkwen_picture_height() { return picture.height; }
EMSCRIPTEN_KEEPALIVE int murkwen_picture_channels() { return picture.channels; }
}
