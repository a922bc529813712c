/*
 * Turns 32-bit surfaces into planar YUV and writes them as a stream: one header, then a marker and
 * three planes for each frame. Unscaled 4:2:0 averages colour over 2 x 2 blocks and goes out
 * directly. Every other form starts from full-resolution planes, which are then enlarged
 * separately for luma and chroma. The scratch vectors are kept between frames, so frames of one
 * size reuse their memory.
 */
#include "tools/render/Y4mWriter.h"

#include <cstdio>
#include <cstring>

namespace {

// BT.601 studio range in 8.8 fixed point: Y in 16-235, U and V in 16-240.
inline Uint8 lumaOf(int r, int g, int b) { return Uint8(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
// The weights sum to zero, so any grey gives exactly 128. Full blue gives (28688 >> 8) + 128 =
// 240; full yellow gives (-28432 >> 8) + 128 = 16, which needs the shift to round negative values
// down.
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
    // One and a half bytes per pixel: 640 x 480 takes 460800, with U starting at 307200 and V at
    // 384000.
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
        // Rows are taken in pairs and pixels likewise, so an odd height or width would read past
        // the surface. Steps go by the pitch because rows may be padded.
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
            // Index of the block in the half-size planes: at width 640, the block at x = 2, y = 2
            // is 1 * 320 + 1 = 321.
            const size_t c = size_t(y / 2) * (w / 2) + x / 2;
            u[c] = blueDifference(r, g, b);
            v[c] = redDifference(r, g, b);
        }
    }
}

void convertToYuv444(SDL_Surface* surface, std::vector<Uint8>& planes) {
    const size_t w = size_t(surface->w), h = size_t(surface->h);
    planes.resize(w * h * 3);
    Uint8* luma = planes.data();
    Uint8* u = luma + w * h;
    Uint8* v = u + w * h;
    const SDL_PixelFormat* f = surface->format;
    for (size_t y = 0; y < h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (size_t x = 0; x < w; ++x) {
            Uint32 p;
            std::memcpy(&p, row + x * 4, 4);
            const int r = int((p & f->Rmask) >> f->Rshift), g = int((p & f->Gmask) >> f->Gshift),
                      b = int((p & f->Bmask) >> f->Bshift);
            luma[y * w + x] = lumaOf(r, g, b);
            u[y * w + x] = blueDifference(r, g, b);
            v[y * w + x] = redDifference(r, g, b);
        }
    }
}

namespace {

// Writes a w x h plane into `out` (w * factor x h * factor bytes), each byte
// repeated as a factor x factor block.
void scalePlane(const Uint8* plane, size_t w, size_t h, size_t factor, Uint8* out) {
    // Each source row is widened once into the first of its output rows, then that finished row is
    // copied down.
    const size_t outWidth = w * factor;
    for (size_t y = 0; y < h; ++y) {
        Uint8* row = out + y * factor * outWidth;
        const Uint8* source = plane + y * w;
        if (factor == 1) {
            std::memcpy(row, source, w);
        } else if (factor == 2) {
            for (size_t x = 0; x < w; ++x) row[2 * x] = row[2 * x + 1] = source[x];
        } else {
            for (size_t x = 0; x < w; ++x) std::memset(row + x * factor, source[x], factor);
        }
        // Runs factor - 1 times, so not at all when the factor is 1.
        for (size_t copy = 1; copy < factor; ++copy) std::memcpy(row + copy * outWidth, row, outWidth);
    }
}

}  // namespace

// The output file is held by reference and must outlive the writer.
Y4mWriter::Y4mWriter(OutputFile& f, int w, int h, int rate, int n, bool full)
    : file(f), width(w), height(h), fps(rate), scale(n), chroma444(full) {}

bool Y4mWriter::writeHeader(std::string& error) {
    char header[96];
    // Gives the enlarged size, which must match the planes writeFrame produces. Three ints of at
    // most 11 characters each keep the line well within 96 bytes. C420jpeg puts chroma at the
    // centre of each 2 x 2 block, where an average belongs.
    const int n = std::snprintf(header, sizeof header, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 %s\n", width * scale,
                                height * scale, fps, chroma444 ? "C444" : "C420jpeg");
    return file.write(header, size_t(n), error);
}

bool Y4mWriter::writeFrame(SDL_Surface* surface, std::string& error) {
    static const char marker[] = "FRAME\n";
    if (scale == 1 && !chroma444) {  // the stream every capture wrote before the scaled forms
        convertToYuv420(surface, planes);
        // The marker goes out without its terminating zero, and a failed marker stops the planes
        // from being written.
        return file.write(marker, sizeof marker - 1, error) && file.write(planes.data(), planes.size(), error);
    }
    // Per-pixel colours, then each plane enlarged: luma by the scale, chroma
    // by the scale over its own subsampling (4:2:0 needs an even scale here).
    convertToYuv444(surface, planes);
    const size_t w = size_t(surface->w), h = size_t(surface->h), n = size_t(scale);
    // For 4:2:0 at scale 2 the stream's chroma planes are as large as the surface, so the factor
    // is 1; at scale 4 it is 2.
    const size_t chromaFactor = chroma444 ? n : n / 2;
    // Luma plus two chroma planes: 640 x 480 at scale 2 in 4:2:0 needs 1228800 + 2 * 307200 =
    // 1843200 bytes.
    scaled.resize(w * h * n * n + 2 * w * h * chromaFactor * chromaFactor);
    Uint8* out = scaled.data();
    scalePlane(planes.data(), w, h, n, out);
    out += w * h * n * n;
    // Plane 1 is U and plane 2 is V, in the order the stream expects.
    for (size_t c = 1; c <= 2; ++c) {
        scalePlane(planes.data() + c * w * h, w, h, chromaFactor, out);
        out += w * h * chromaFactor * chromaFactor;
    }
    return file.write(marker, sizeof marker - 1, error) && file.write(scaled.data(), scaled.size(), error);
}
