// PNG pictures for the browser build, decoded by stb_image.
#include "SDL_image.h"

#include "web/PictureDecoding.h"

#include <cstring>

// The masks put red in the lowest byte, so in little-endian memory a pixel's bytes lie in the
// decoder's own order and need no conversion.
SDL_Surface* pictureSurface(const unsigned char* pixels, int width, int height, int channels) {
    SDL_Surface* picture =
        channels == 4 ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)
                      : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
    if (picture) {
        const size_t rowBytes = size_t(width) * channels;
        // Row by row because surface rows are padded to 4 bytes: 3 RGB pixels take 9 bytes in
        // `pixels` but 12 in the surface.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<Uint8*>(picture->pixels) + size_t(y) * picture->pitch, pixels + y * rowBytes,
                        rowBytes);
    }
    return picture;
}

SDL_Surface* IMG_Load(const char* file) {
    DecodedPicture decoded = decodePictureFile(file);
    if (!decoded.pixels) return nullptr;
    SDL_Surface* picture = pictureSurface(decoded.pixels, decoded.width, decoded.height, decoded.channels);
    // The surface has its own copy by now; the decoder's pixels go even when no surface could be
    // made.
    freeDecodedPicture(decoded);
    return picture;
}
