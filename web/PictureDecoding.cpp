#include "web/PictureDecoding.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Each program that decodes runs on one thread; thread-local state would
// also keep the programs from using WebAssembly's bulk memory operations.
#define STBI_NO_THREAD_LOCALS
#include <stb/stb_image.h>

namespace {

// The channels a picture of `channels` is widened to.
int wantedChannels(int channels) { return channels == 2 || channels == 4 ? 4 : 3; }

}  // namespace

DecodedPicture decodePicture(const unsigned char* bytes, int length) {
    DecodedPicture picture;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, length, &picture.width, &picture.height, &channels)) return {};
    picture.channels = wantedChannels(channels);
    picture.pixels = stbi_load_from_memory(bytes, length, &picture.width, &picture.height, &channels, picture.channels);
    return picture.pixels ? picture : DecodedPicture{};
}

DecodedPicture decodePictureFile(const char* path) {
    DecodedPicture picture;
    int channels = 0;
    if (!stbi_info(path, &picture.width, &picture.height, &channels)) return {};
    picture.channels = wantedChannels(channels);
    picture.pixels = stbi_load(path, &picture.width, &picture.height, &channels, picture.channels);
    return picture.pixels ? picture : DecodedPicture{};
}

void freeDecodedPicture(DecodedPicture& picture) {
    stbi_image_free(picture.pixels);
    picture = {};
}
