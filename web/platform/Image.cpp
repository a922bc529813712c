// PNG pictures for the browser build, decoded by stb_image.
#include "SDL_image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

SDL_Surface* IMG_Load(const char* file) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file, &width, &height, &channels)) return nullptr;
    // Grey pictures become RGB, grey with alpha RGBA.
    const int wanted = channels == 2 || channels == 4 ? 4 : 3;
    stbi_uc* decoded = stbi_load(file, &width, &height, &channels, wanted);
    if (!decoded) return nullptr;
    SDL_Surface* picture =
        wanted == 4 ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000)
                    : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0);
    if (picture) {
        const size_t rowBytes = size_t(width) * wanted;
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<Uint8*>(picture->pixels) + size_t(y) * picture->pitch, decoded + y * rowBytes,
                        rowBytes);
    }
    stbi_image_free(decoded);
    return picture;
}
