// The full-screen rule from outside, for the full-screen test: prints how a
// display of WIDTH x HEIGHT pixels shows the picture ("sharp 2 1024x768+0+0":
// the kind, the factor, the picture's area), and with PICTURE and OUT writes
// the whole display as the demo draws it, the 640 x 480 PICTURE (a PNG)
// placed and scaled by the rule on black, as raw 8-bit RGB.
// Usage: screen_fit_probe WIDTH HEIGHT [PICTURE.png OUT.rgb]
#include "shell/ScreenFit.h"
#include "shell/SharpScale.h"
#include "shell/WholePixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: screen_fit_probe WIDTH HEIGHT [PICTURE.png OUT.rgb]\n");
        return 2;
    }
    const ScreenFit fit = fitScreen(std::atoi(argv[1]), std::atoi(argv[2]));
    const char* kinds[] = {"as-is", "whole", "sharp"};
    std::printf("%s %d %dx%d+%d+%d\n", kinds[int(fit.kind)], fit.factor, fit.picture.w, fit.picture.h, fit.picture.x,
                fit.picture.y);
    if (argc == 3) return 0;
    SDL_Surface* loaded = IMG_Load(argv[3]);
    if (!loaded || loaded->w != pictureWidth || loaded->h != pictureHeight) {
        std::fprintf(stderr, "screen_fit_probe: %s is no 640 x 480 picture\n", argv[3]);
        return 1;
    }
    const Uint32 r = 0xFF0000, g = 0xFF00, b = 0xFF;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, pictureWidth, pictureHeight, 32, r, g, b, 0);
    SDL_Surface* video = SDL_CreateRGBSurface(SDL_SWSURFACE, fit.videoWidth, fit.videoHeight, 32, r, g, b, 0);
    SDL_BlitSurface(loaded, nullptr, picture, nullptr);
    SDL_FillRect(video, nullptr, 0);
    if (fit.kind == FitKind::wholePixels) copyWholePixels(picture, video, fit);
    if (fit.kind == FitKind::sharp) SharpScale(fit).draw(picture, video);
    if (fit.kind == FitKind::asIs) SDL_BlitSurface(picture, nullptr, video, nullptr);
    std::FILE* out = std::fopen(argv[4], "wb");
    if (!out) return 1;
    std::vector<Uint8> row(size_t(video->w) * 3);
    for (int y = 0; y < video->h; ++y) {
        const Uint32* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(video->pixels) + y * video->pitch);
        for (int x = 0; x < video->w; ++x) {
            row[size_t(x) * 3] = Uint8(p[x] >> 16);
            row[size_t(x) * 3 + 1] = Uint8(p[x] >> 8);
            row[size_t(x) * 3 + 2] = Uint8(p[x]);
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
