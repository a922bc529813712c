// The contact sheet: every picture of a media folder on one page, on a
// checkerboard where it is see-through, the glyph sheet keyed on the story's
// grey with a sample line, and the music's loudness over the script's scenes
// with its mastering figures (loudness, true peak, range, band shares).
#include "media/MediaManifest.h"
#include "pictures/Fonts.h"
#include "pictures/Pictures.h"
#include "show/Script.h"

#include "music/Analysis.h"
#include "music/OggReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace mediagen {

namespace {

// Four cells of 330 pixels fill the width of 1320 exactly. The image box is 20 narrower and 38
// shorter than its cell, which leaves the gutter and the room for the label line.
constexpr int sheetWidth = 1320;
constexpr int columns = 4;
constexpr int cellWidth = 330, cellHeight = 270;  // one picture and its label
constexpr int imageBoxWidth = 310, imageBoxHeight = 232;

// Cairo reports a failed read through the surface's status, not a null pointer, and even a failed
// surface has to be destroyed. The caller owns the surface it gets back.
cairo_surface_t* loadPng(const std::string& path) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(picture);
        throw std::runtime_error("cannot read the picture " + path);
    }
    return picture;
}

// The clip cuts the last squares at the edge: with w = 310 the column i = 38 starts at 304 and
// only 6 of its 8 pixels show. The restore lifts the clip again.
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

// Here y is the text's baseline, not its top. The face, size and colour stay set on the context
// afterwards, so code that draws next has to choose its own.
void label(cairo_t* cr, double x, double y, const std::string& text, double size = 13) {
    cairo_set_font_face(cr, fontFace(labelFont));
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.85, 0.82, 0.74);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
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
            // The column swings between 20 and 620. Rounding it down to a whole pixel keeps the
            // beam one crisp column wide.
            const double x = 320 + 300 * std::sin(t / (400.0 + 170 * beam) + beam);
            const double grey = 0.5 + 0.5 * std::sin(t / 900.0 + beam * 2);
            cairo_rectangle(cr, std::floor(x), 0, 1, 480);
            cairo_set_source_rgba(cr, grey, grey, grey, 0.35);
            cairo_fill(cr);
        }
        // Cairo must finish its pending drawing before the pixels are touched directly, and be
        // told of the change afterwards with the mark_dirty call below.
        cairo_surface_flush(screen);
        uint32_t* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(screen));
        const int stride = cairo_image_surface_get_stride(screen) / 4;
        // The sine term runs from 0 to 7 and is cut to a whole number: frame 0 gives 3 + int(3.5)
        // = 6, and a full 10 comes only at the very crest. The downward step is taken while its
        // own sine is above 0.75, a bit under a quarter of the time.
        const int dx = 3 + int(3.5 + 3.5 * std::sin(t / 1100.0));
        const int dy = std::sin(t / 700.0) > 0.75 ? 1 : 0;
        // The move reads from a copy because it would otherwise read its own output: with dx = 3,
        // pixel 6 would take the value just written to pixel 3. Rows are copied one by one since
        // the surface's stride need not equal 640.
        for (int y = 0; y < 480; ++y) std::memcpy(&before[y * 640], &pixels[y * stride], 640 * 4);
        // The first dx columns and dy rows have no source and keep their old pixels. The frame
        // painted next covers them with its borders, and those borders are what the following step
        // drags inward.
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

// Reads the finished files back from the media folder instead of painting them anew, so they must
// already be written. The bands are stacked from top to bottom, each placed from the one above it.
void writeContactSheet(const std::string& mediaFolder, const std::string& outputPath) {
    const auto& pictures = allPictures();
    const int pictureCount = int(pictures.size()) - 1;  // the glyph sheet gets a row of its own
    // Rounds up, so 13 pictures take (13 + 3) / 4 = 4 rows. That puts glyphTop at 80 + 4 * 270 =
    // 1160, musicTop at 1350 and the sheet's height at 1580.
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
        // Fits the picture in its box but never enlarges it more than twice. A 640 x 480 picture
        // gets min(0.484, 0.483, 2) = 0.483, while a 64 x 64 one could grow 3.6 times and is held
        // at 2.
        const double scale = std::min({double(imageBoxWidth) / w, double(imageBoxHeight) / h, 2.0});
        // Cells fill row by row: i = 5 is column 1 of row 1, at x0 = 340 and y0 = 326.
        const double x0 = 10 + (i % columns) * cellWidth, y0 = 56 + (i / columns) * cellHeight;
        const double dw = w * scale, dh = h * scale;
        const double px = x0 + (imageBoxWidth - dw) / 2, py = y0 + (imageBoxHeight - dh) / 2;
        checkerboard(cr, px, py, dw, dh);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        // The filter belongs to the source pattern, so it can only be set once the source is.
        // Nearest keeps enlarged pixels square; the other smooths a reduction.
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
        // Uses pictureCount as if it were the next picture's index, which gives the cell right
        // after the last one.
        const double x0 = 10 + (pictureCount % columns) * cellWidth, y0 = 56 + (pictureCount / columns) * cellHeight;
        // Fitting the height is enough: 640 * 232 / 480 is about 309, just inside the box's 310.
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
        cairo_surface_t* glyphs = loadPng(mediaFolder + "/" + media::glyphSheetFile);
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
                // The mask drops the top byte, so only the colour decides. Just pure white is left
                // out; a nearly white edge pixel is copied as it is.
                const uint32_t value = *reinterpret_cast<const uint32_t*>(from + y * fromStride + x * 4) & 0xFFFFFF;
                if (value != 0xFFFFFF) *reinterpret_cast<uint32_t*>(to + y * toStride + x * 4) = value;
            }
        cairo_surface_mark_dirty(keyed);
        label(cr, 20, glyphTop - 6,
              std::string(media::glyphSheetFile) + "  " + std::to_string(w) +
                  " x 100  RGB, white keyed out, shown on the story's grey");
        // Two rows of 34 cells, top 24 rows of each cell, at twice the size.
        for (int half = 0; half < 2; ++half) {
            cairo_save(cr);
            // At 1.9 times, 34 cells of 20 pixels span 1292, which fits the sheet with its left
            // margin of 20. For the second half the whole strip is shifted left by the same 1292,
            // so cell 34 lands where cell 0 was, and the clip hides the rest.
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
        // A character's place in this string is its cell's number in the sheet, so the string must
        // keep the sheet's order. Its 68 characters are the two rows of 34 above.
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
                // Shifts the strip so that the wanted cell falls under the clip. The "n" of "Once"
                // is cell 39 at i = 1: the strip starts at 50 - 780 = -730 and its column 780
                // lands at 50. Cells are 24 rows high but lines only 20 apart, so each line paints
                // over the last 4 rows of the one before.
                cairo_set_source_surface(cr, keyed, lineX + 10 + 20 * i - 20 * cell, lineY + 4 + 20 * line);
                cairo_paint(cr);
                cairo_restore(cr);
            }
        cairo_surface_destroy(keyed);
        cairo_surface_destroy(glyphs);
    }

    // The music: momentary loudness under the scene bounds, each section's
    // integrated loudness over it, and the figures beside it.
    {
        const Song& song = murkwenSong();
        const MusicFigures figures = analyseMusic(readOggVorbis(mediaFolder + "/" + media::musicFile), song);
        const double x0 = 20, y0 = musicTop + 20, w = 840, h = 160, seconds = 200;
        const double floorLufs = -45;
        // Maps 0 LUFS to the graph's top and -45 to its bottom: -9 gives 36 / 45 = 0.8 of the
        // height. Values outside are held at the edge, so very quiet stretches draw a bar of no
        // height.
        auto yOf = [&](double lufs) { return y0 + h * (1 - std::clamp((lufs - floorLufs) / -floorLufs, 0.0, 1.0)); };
        label(cr, 20, musicTop + 8,
              std::string(media::musicFile) +
                  ": momentary loudness (LUFS, -45 to 0) per 100 ms; lines at the scene bounds");
        cairo_rectangle(cr, x0, y0, w, h);
        cairo_set_source_rgb(cr, 0.11, 0.10, 0.15);
        cairo_fill(cr);
        const double step = 0.1;
        for (size_t i = 0; i < figures.momentary.size(); ++i) {
            const double top = yOf(figures.momentary[i]);
            // A step is only 0.42 pixels wide; the extra 0.3 makes neighbours overlap so that no
            // faint seams show. All bars form one path filled once, below.
            cairo_rectangle(cr, x0 + i * step / seconds * w, top, step / seconds * w + 0.3, y0 + h - top);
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
        // Each section's integrated loudness as a bar across it.
        for (const SectionFigures& section : figures.sections) {
            const double y = std::floor(yOf(section.lufs)) + 0.5;
            cairo_move_to(cr, x0 + section.startSeconds / seconds * w, y);
            // The last section may run past the graph's 200 seconds, so its bar is cut there.
            cairo_line_to(cr, x0 + std::min(section.endSeconds, seconds) / seconds * w, y);
        }
        cairo_set_source_rgb(cr, 0.95, 0.92, 0.55);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int s = 0; s <= 200; s += 20) label(cr, x0 + s / seconds * w - 8, y0 + h + 16, std::to_string(s) + " s", 11);

        // The figures: the whole track, then one line per section.
        const double tx = x0 + w + 40;
        // This one buffer serves every formatted piece below, so each result is copied into a
        // string before the next is written.
        char line[160];
        std::snprintf(line, sizeof line, "%.1f LUFS, true peak %.1f dBTP, range %.1f LU", figures.lufs,
                      figures.truePeakDb, figures.rangeLu);
        label(cr, tx, musicTop + 8, line, 12);
        std::string heading = "section       LUFS";
        for (int b = 0; b < bandCount; ++b) {
            std::snprintf(line, sizeof line, " %6s", bandName(b));
            heading += line;
        }
        // Has to come after the last label call, which leaves the label face set. The rows below
        // rely on this face and on the colour set after the heading is built.
        cairo_set_font_face(cr, fontFace(asciiFont));  // monospaced: the columns line up
        auto row = [&](double y, const std::string& text) {
            cairo_set_font_size(cr, 10);
            cairo_move_to(cr, tx, y);
            cairo_show_text(cr, text.c_str());
        };
        cairo_set_source_rgb(cr, 0.85, 0.82, 0.74);
        row(musicTop + 26, heading);
        double y = musicTop + 40;
        // Each call prints at y and then moves it down 11.5, so the order of calls is the order of
        // the rows. Shares are fractions: 0.253 prints as 25.3.
        auto bandRow = [&](const std::string& name, double lufs, const BandShares& bands) {
            std::snprintf(line, sizeof line, "%-10s %6.1f", name.c_str(), lufs);
            std::string text = line;
            for (double share : bands) {
                std::snprintf(line, sizeof line, " %6.1f", 100 * share);
                text += line;
            }
            row(y, text);
            y += 11.5;
        };
        for (const SectionFigures& section : figures.sections) bandRow(section.name, section.lufs, section.bands);
        bandRow("whole", figures.lufs, figures.bands);
        row(y + 2, "bands: share of the energy (%) between the edges in Hz");
    }
    // Saved only once everything is drawn: a picture that cannot be read throws earlier and no
    // sheet is written.
    sheet.save(outputPath);
    std::printf("contact sheet: %s\n", outputPath.c_str());
}

}  // namespace mediagen
