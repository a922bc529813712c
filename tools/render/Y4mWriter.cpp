#include "tools/render/Y4mWriter.h"

#include <cstdio>
#include <cstring>

namespace {

// BT.601 studio range in 8.8 fixed point: Y in 16-235, U and V in 16-240.
inline Uint8 lumaOf(int r, int g, int b) { return Uint8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
inline Uint8 blueDifference(int r, int g, int b) {
    return Uint8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}
inline Uint8 redDifference(int r, int g, int b) {
    return Uint8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

}  // namespace

void convertToYuv420(SDL_Surface* surface, std::vector<Uint8>& planes) {
    const int w = surface->w;
    const int h = surface->h;
    planes.resize(size_t(w) * h * 3 / 2);
    Uint8* luma = planes.data();
    Uint8* u = luma + size_t(w) * h;
    Uint8* v = u + size_t(w / 2) * (h / 2);
    const SDL_PixelFormat* f = surface->format;
    auto channels = [f](Uint32 p, int& r, int& g, int& b) {
        r = int((p & f->Rmask) >> f->Rshift);
        g = int((p & f->Gmask) >> f->Gshift);
        b = int((p & f->Bmask) >> f->Bshift);
    };
    for (int y = 0; y < h; y += 2) {
        const Uint8* rows[2] = {static_cast<const Uint8*>(surface->pixels) + size_t(y) * surface->pitch,
                                static_cast<const Uint8*>(surface->pixels) + size_t(y + 1) * surface->pitch};
        for (int x = 0; x < w; x += 2) {
            int rSum = 0, gSum = 0, bSum = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    Uint32 p;
                    std::memcpy(&p, rows[dy] + (x + dx) * 4, 4);
                    int r, g, b;
                    channels(p, r, g, b);
                    luma[size_t(y + dy) * w + x + dx] = lumaOf(r, g, b);
                    rSum += r;
                    gSum += g;
                    bSum += b;
                }
            }
            // The average colour of the 2 x 2 block, rounded to nearest.
            const int r = (rSum + 2) / 4, g = (gSum + 2) / 4, b = (bSum + 2) / 4;
            const size_t c = size_t(y / 2) * (w / 2) + x / 2;
            u[c] = blueDifference(r, g, b);
            v[c] = redDifference(r, g, b);
        }
    }
}

Y4mWriter::Y4mWriter(OutputFile& f, int w, int h, int rate) : file(f), width(w), height(h), fps(rate) {}

bool Y4mWriter::writeHeader(std::string& error) {
    char header[96];
    const int n = std::snprintf(header, sizeof header, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n", width,
                                height, fps);
    return file.write(header, size_t(n), error);
}

bool Y4mWriter::writeFrame(SDL_Surface* surface, std::string& error) {
    convertToYuv420(surface, planes);
    static const char marker[] = "FRAME\n";
    return file.write(marker, sizeof marker - 1, error) && file.write(planes.data(), planes.size(), error);
}
