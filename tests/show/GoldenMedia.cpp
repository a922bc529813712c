#include "show/GoldenMedia.h"

#include "draw/GlyphLayout.h"

#include <cairo.h>

#include <cstdint>
#include <stdexcept>

namespace golden {

namespace {

// Writes `surface` as PNG; cairo stores its premultiplied pixels back as
// straight alpha, the same bytes on every run.
void save(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

// Picture `index` (1-21): a size of its own between 40 and 640 by 30 and 480,
// a colour ramp whose red follows the column and green the row, blue naming
// the picture; every eighth cell of a 16-pixel grid is a hole, and the
// bottom quarter is half transparent.
void paintPicture(int index, const std::string& path) {
    const int w = 40 + (index * 97) % 601;
    const int h = 30 + (index * 61) % 451;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = (x * 255) / w, g = (y * 255) / h, b = (index * 53) % 256;
            const bool hole = ((x / 16) * 3 + (y / 16) * 5 + index) % 8 == 0;
            const std::uint32_t a = hole ? 0 : y >= h * 3 / 4 ? 128 : 255;
            // Premultiplied, as cairo keeps it.
            row[x] = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
        }
    }
    save(s, path);
}

// The font's cells on white (its colour key): cell i holds a
// coloured bar whose height and place tell the cells apart.
void paintGlyphSheet(const std::string& path) {
    const int cells = glyphs::cellCount, cellW = glyphs::cellWidth, cellH = glyphs::cellHeight;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cells * cellW, cellH);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cellH; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cells * cellW; ++x) {
            const int cell = x / cellW, cx = x % cellW;
            const bool bar = cx >= 2 + cell % 7 && cx < 8 + cell % 7 && y >= 90 - cell && y < 95;
            row[x] = bar ? std::uint32_t(cell * 3) << 16 | 40u << 8 | std::uint32_t(255 - cell * 2) : 0xFFFFFFu;
        }
    }
    save(s, path);
}

}  // namespace

void writeFixtureMedia(const std::string& folder, const std::vector<std::string>& pictureFiles,
                       const std::string& glyphSheetFile) {
    int index = 0;
    for (const std::string& file : pictureFiles) paintPicture(++index, folder + "/" + file);
    paintGlyphSheet(folder + "/" + glyphSheetFile);
}

}  // namespace golden
