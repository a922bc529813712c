// The page's decoding worker (page/decoder.js) runs this program: the music
// decoded piece by piece as its bytes arrive (MusicDecoder.h) and the
// pictures decoded as each arrives, off the page's thread, so the show keeps
// its pace on a slow processor while the rest of the site comes in.
#include "web/MusicDecoder.h"
#include "web/PictureDecoding.h"

#include <emscripten.h>

namespace {

MusicDecoder music;
DecodedPicture picture;  // the last one decoded, until the next

}  // namespace

extern "C" {

// The music: the worker writes each block of bytes at murkwen_music_room(n),
// says murkwen_music_append(n), and reads pieces (see MusicDecoder.h).
EMSCRIPTEN_KEEPALIVE unsigned char* murkwen_music_room(int bytes) { return music.room(bytes); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_append(int bytes) { music.append(bytes); }
EMSCRIPTEN_KEEPALIVE void murkwen_music_finish() { music.finish(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_read() { return music.read(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_ended() { return music.ended() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int murkwen_music_channels() { return music.channels(); }
EMSCRIPTEN_KEEPALIVE int murkwen_music_rate() { return music.rate(); }
EMSCRIPTEN_KEEPALIVE const float* murkwen_music_samples(int channel) { return music.samples(channel); }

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
