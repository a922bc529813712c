// The contact sheet: every picture of a media folder on one page, on a
// checkerboard where it is see-through, the glyph sheet keyed on the story's
// grey with a sample line, and the music's loudness over the script's scenes.
#include "pictures/Fonts.h"
#include "pictures/Pictures.h"
#include "show/Script.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace mediagen {

namespace {

constexpr int sheetWidth = 1320;
constexpr int columns = 4;
constexpr int cellWidth = 330, cellHeight = 270;  // one picture and its label
constexpr int imageBoxWidth = 310, imageBoxHeight = 232;

cairo_surface_t* loadPng(const std::string& path) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        throw std::runtime_error("cannot read the picture " + path);
    }
    return picture;
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    constexpr int square = 8;
    for (int j = 0; j * square < h; ++j)
        for (int i = 0; i * square < w; ++i) {
            const double shade = (i + j) % 2 ? 0.22 : 0.30;
            cairo_set_source_rgb(cr, shade, shade, shade + 0.02);
            cairo_rectangle(cr, x + i * square, y + j * square, square, square);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

void label(cairo_t* cr, double x, double y, const std::string& text, double size = 13) {
    cairo_set_font_face(cr, fontFace(labelFont));
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.85, 0.82, 0.74);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Loudness of the track in dBFS per slice of `sliceSeconds`; empty when the
// file cannot be decoded.
std::vector<double> musicLoudness(const std::string& path, double sliceSeconds) {
    std::vector<double> slices;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return slices;
    const long rate = ov_info(&file, -1)->rate;
    const long perSlice = long(sliceSeconds * rate);
    double sum = 0;
    long inSlice = 0;
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < got; ++i) {
            sum += 0.5 * (double(pcm[0][i]) * pcm[0][i] + double(pcm[1][i]) * pcm[1][i]);
            if (++inSlice == perSlice) {
                slices.push_back(10 * std::log10(sum / perSlice + 1e-12));
                sum = 0;
                inSlice = 0;
            }
        }
    }
    ov_clear(&file);
    return slices;
}

// The closing image as the last scene makes it: every frame the screen moves
// 3 to 10 pixels right (now and then 1 down), a few translucent grey beams
// fall across it and the frame is laid over it again. Starts from the bat
// backdrop under the blood flash, as scene 14 may leave it; `frames` frames
// at 60 a second.
cairo_surface_t* simulateSmear(const std::string& mediaFolder, int frames) {
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    cairo_surface_t* backdrop = loadPng(mediaFolder + "/1373936.png");
    cairo_surface_t* blood = loadPng(mediaFolder + "/scr5.png");
    cairo_surface_t* frame = loadPng(mediaFolder + "/frame.png");
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_surface(cr, backdrop, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, blood, 0, 0);
    cairo_paint(cr);
    std::vector<uint32_t> before(640 * 480);
    for (int f = 0; f < frames; ++f) {
        const double t = f * 1000.0 / 60.0;  // milliseconds
        // Beams on slow sines, as the show's are.
        for (int beam = 0; beam < 3; ++beam) {
            const double x = 320 + 300 * std::sin(t / (400.0 + 170 * beam) + beam);
            const double grey = 0.5 + 0.5 * std::sin(t / 900.0 + beam * 2);
            cairo_rectangle(cr, std::floor(x), 0, 1, 480);
            cairo_set_source_rgba(cr, grey, grey, grey, 0.35);
            cairo_fill(cr);
        }
        cairo_surface_flush(screen);
        uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen));
        const int stride = cairo_image_surface_get_stride(screen) / 4;
        const int dx = 3 + int(3.5 + 3.5 * std::sin(t / 1100.0));
        const int dy = std::sin(t / 700.0) > 0.75 ? 1 : 0;
        for (int y = 0; y < 480; ++y) std::memcpy(&before[y * 640], &pixels[y * stride], 640 * 4);
        for (int y = dy; y < 480; ++y)
            for (int x = dx; x < 640; ++x) pixels[y * stride + x] = before[(y - dy) * 640 + x - dx];
        cairo_surface_mark_dirty(screen);
        cairo_set_source_surface(cr, frame, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    cairo_surface_destroy(blood);
    cairo_surface_destroy(backdrop);
    return screen;
}

}  // namespace

void writeContactSheet(const std::string& mediaFolder, const std::string& outputPath) {
    const auto& pictures = allPictures();
    const int pictureCount = int(pictures.size()) - 1;  // the glyph sheet gets a row of its own
    const int rows = (pictureCount + columns - 1) / columns;
    const int glyphTop = 80 + rows * cellHeight;
    const int musicTop = glyphTop + 190;
    Canvas sheet(sheetWidth, musicTop + 230, Storage::Opaque);
    cairo_t* cr = sheet.cr;
    cairo_set_source_rgb(cr, 0.07, 0.06, 0.10);
    cairo_paint(cr);
    label(cr, 20, 36, "Murkwen media: " + std::to_string(pictures.size()) + " pictures and the music", 22);

    for (int i = 0; i < pictureCount; ++i) {
        const PictureRecipe& recipe = pictures[i];
        cairo_surface_t* picture = loadPng(mediaFolder + "/" + recipe.file);
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        const double scale = std::min({double(imageBoxWidth) / w, double(imageBoxHeight) / h, 2.0});
        const double x0 = 10 + (i % columns) * cellWidth, y0 = 56 + (i / columns) * cellHeight;
        const double dw = w * scale, dh = h * scale;
        const double px = x0 + (imageBoxWidth - dw) / 2, py = y0 + (imageBoxHeight - dh) / 2;
        checkerboard(cr, px, py, dw, dh);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        label(cr, x0, y0 + imageBoxHeight + 20,
              std::string(recipe.file) + "  " + std::to_string(w) + " x " + std::to_string(h) +
                  (recipe.storage == Storage::Opaque ? "  opaque" : "  alpha"));
    }

    // The closing image in the free cells after the last picture.
    {
        cairo_surface_t* smeared = simulateSmear(mediaFolder, 600);
        const double x0 = 10 + (pictureCount % columns) * cellWidth, y0 = 56 + (pictureCount / columns) * cellHeight;
        const double scale = double(imageBoxHeight) / 480.0;
        cairo_save(cr);
        cairo_translate(cr, x0, y0);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, smeared, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(smeared);
        label(cr, x0, y0 + imageBoxHeight + 20, "the closing image: frame.png smeared for 10 s (simulated)");
    }

    // The glyph sheet as the story shows it: white keyed out over grey 80.
    {
        cairo_surface_t* glyphs = loadPng(mediaFolder + "/alphabet.png");
        const int w = cairo_image_surface_get_width(glyphs);
        cairo_surface_t* keyed = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, 100);
        cairo_t* k = cairo_create(keyed);
        cairo_set_source_rgb(k, 80 / 255.0, 80 / 255.0, 80 / 255.0);
        cairo_paint(k);
        cairo_destroy(k);
        cairo_surface_flush(glyphs);
        cairo_surface_flush(keyed);
        const uint8_t* from = cairo_image_surface_get_data(glyphs);
        uint8_t* to = cairo_image_surface_get_data(keyed);
        const int fromStride = cairo_image_surface_get_stride(glyphs), toStride = cairo_image_surface_get_stride(keyed);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t value = *reinterpret_cast<const uint32_t*>(from + y * fromStride + x * 4) & 0xFFFFFF;
                if (value != 0xFFFFFF) *reinterpret_cast<uint32_t*>(to + y * toStride + x * 4) = value;
            }
        cairo_surface_mark_dirty(keyed);
        label(cr, 20, glyphTop - 6, "alphabet.png  1360 x 100  RGB, white keyed out, shown on the story's grey");
        // Two rows of 34 cells, top 24 rows of each cell, at twice the size.
        for (int half = 0; half < 2; ++half) {
            cairo_save(cr);
            cairo_rectangle(cr, 20, glyphTop + 4 + half * 52, 34 * 20 * 1.9, 48);
            cairo_clip(cr);
            cairo_translate(cr, 20 - half * 34 * 20 * 1.9, glyphTop + 4 + half * 52);
            cairo_scale(cr, 1.9, 1.9);
            cairo_set_source_surface(cr, keyed, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        // Three story lines, 20 pixels apart, as the scroller draws them.
        const char* lines[] = {"Once upon a time there where", "a evil evil princess", "ZOGFlux, Mip4, Gr1ml0ck and"};
        const char order[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 1234567890,.-!?";
        const double lineX = 20, lineY = glyphTop + 112;
        cairo_rectangle(cr, lineX, lineY, 620, 66);
        cairo_set_source_rgb(cr, 80 / 255.0, 80 / 255.0, 80 / 255.0);
        cairo_fill(cr);
        for (int line = 0; line < 3; ++line)
            for (int i = 0; lines[line][i]; ++i) {
                const char* at = std::strchr(order, lines[line][i]);
                const int cell = at ? int(at - order) : 51;
                cairo_save(cr);
                cairo_rectangle(cr, lineX + 10 + 20 * i, lineY + 4 + 20 * line, 20, 24);
                cairo_clip(cr);
                cairo_set_source_surface(cr, keyed, lineX + 10 + 20 * i - 20 * cell, lineY + 4 + 20 * line);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        cairo_surface_destroy(keyed);
        cairo_surface_destroy(glyphs);
    }

    // The music: loudness per quarter second under the scene bounds.
    {
        const double slice = 0.25;
        const std::vector<double> loudness = musicLoudness(mediaFolder + "/murkwen_music.ogg", slice);
        const double x0 = 20, y0 = musicTop + 20, w = sheetWidth - 40, h = 160, seconds = 200;
        label(cr, 20, musicTop + 8, "murkwen_music.ogg: loudness (RMS, -45 to 0 dBFS) per quarter second; lines at the scene bounds");
        cairo_rectangle(cr, x0, y0, w, h);
        cairo_set_source_rgb(cr, 0.11, 0.10, 0.15);
        cairo_fill(cr);
        for (size_t i = 0; i < loudness.size(); ++i) {
            const double level = std::clamp((loudness[i] + 45.0) / 45.0, 0.0, 1.0);
            cairo_rectangle(cr, x0 + i * slice / seconds * w, y0 + h * (1 - level), slice / seconds * w + 0.5, h * level);
        }
        cairo_set_source_rgb(cr, 0.85, 0.45, 0.15);
        cairo_fill(cr);
        for (int scene = 2; scene <= script::sceneCount; ++scene) {
            const double b = script::startOf(scene) / 1000.0;
            cairo_move_to(cr, x0 + b / seconds * w + 0.5, y0);
            cairo_line_to(cr, x0 + b / seconds * w + 0.5, y0 + h);
        }
        cairo_set_source_rgba(cr, 0.75, 0.8, 1.0, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int s = 0; s <= 200; s += 20) label(cr, x0 + s / seconds * w - 8, y0 + h + 16, std::to_string(s) + " s", 11);
    }
    sheet.save(outputPath);
    std::printf("contact sheet: %s\n", outputPath.c_str());
}

}  // namespace mediagen
