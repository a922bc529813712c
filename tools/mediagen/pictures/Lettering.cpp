// Lettered pictures: the logo, the three credit labels and the ASCII art.
#include "common/Random.h"
#include "pictures/Fonts.h"
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mediagen {

namespace {

// Sets up blackletter text of `size` pixels and returns its extents.
cairo_text_extents_t blackletter(cairo_t* cr, const char* text, double size) {
    cairo_set_font_face(cr, fontFace(blackletterFont));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    return extents;
}

// Lettering as the house style has it: a dark outline, a fill running from
// `top` to `bottom` between rows y0 and y1, and a thin light edge on top.
void letter(cairo_t* cr, const char* text, double x, double y, double y0, double y1, const Colour& top,
            const Colour& bottom, double outline) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    strokeWith(cr, hex(0x120408), outline * 2);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    fillVertical(cr, y0, top, y1, bottom, true);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_move_to(cr, x, y - 1.2);
    cairo_text_path(cr, text);
    strokeWith(cr, withAlpha(hex(0xfff6e0), 0.35), 0.8);
    cairo_restore(cr);
}

void creditLabel(Canvas& canvas, const char* text) {
    cairo_t* cr = canvas.cr;
    const double size = 34;
    const cairo_text_extents_t e = blackletter(cr, text, size);
    const double x = 8 - e.x_bearing, baseline = 32;
    // A dagger-like rule under the word. It stops short of every descender
    // that crosses it (the g of "Programming", the p of "Graphics"), with a
    // gap of a few pixels either side, as a fine underline does.
    const double ruleEnd = std::min(canvas.width - 6.0, 8 + e.width + 18);
    cairo_push_group(cr);
    cairo_move_to(cr, 8, baseline + 6);
    cairo_line_to(cr, ruleEnd, baseline + 6);
    strokeWith(cr, hex(0x120408), 3.0);
    cairo_move_to(cr, 8, baseline + 6);
    cairo_line_to(cr, ruleEnd, baseline + 6);
    strokeWith(cr, palette::blood, 1.4);
    cairo_move_to(cr, ruleEnd + 4, baseline + 6);
    cairo_line_to(cr, ruleEnd - 3, baseline + 3);
    cairo_line_to(cr, ruleEnd - 3, baseline + 9);
    cairo_close_path(cr);
    fillWith(cr, palette::crimson);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text);
    setColour(cr, hex(0x000000));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 9.0);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    letter(cr, text, x, baseline, baseline - 26, baseline + 6, palette::bone, palette::gold, 1.6);
    addHalo(canvas, 3, palette::ember, 0.35);
}

}  // namespace

void paintLogo(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const char* word = "Murkwen";
    const char* sub = "Demo";
    cairo_text_extents_t e = blackletter(cr, word, 100);
    const double size = 100 * 420.0 / e.width;
    e = blackletter(cr, word, size);
    const double x = (canvas.width - e.width) / 2 - e.x_bearing;
    const double baseline = 104;
    // Blood dripping from the word's foot, drawn first so the letters overlap it.
    Random random(66);
    for (int drip = 0; drip < 9; ++drip) {
        const double dx = x + e.x_bearing + random.range(0.06, 0.94) * e.width;
        const double length = random.range(10, 40);
        cairo_move_to(cr, dx - 3, baseline - 8);
        cairo_curve_to(cr, dx - 2.5, baseline + length * 0.5, dx - 2.2, baseline + length - 2, dx - 2.6,
                       baseline + length);
        cairo_arc(cr, dx, baseline + length, 2.8, M_PI, 2 * M_PI + M_PI);
        cairo_curve_to(cr, dx + 2.2, baseline + length - 2, dx + 2.5, baseline + length * 0.5, dx + 3, baseline - 8);
        cairo_close_path(cr);
        fillPreserveWith(cr, palette::blood);
        strokeWith(cr, hex(0x120408), 1.2);
    }
    letter(cr, word, x, baseline, baseline + e.y_bearing, baseline, palette::bone, palette::crimson, 2.4);
    // The subtitle smaller and higher, tucked under the word's end: the
    // credits' first line of names runs through the picture's lowest 25
    // rows, where a low "Demo" ran into it.
    const cairo_text_extents_t s = blackletter(cr, sub, 40);
    const double sx = canvas.width - 22 - s.width - s.x_bearing, sy = 134;
    letter(cr, sub, sx, sy, sy + s.y_bearing, sy, hex(0xf3d27a), hex(0xb8641e), 1.6);
    // Flourishes either side of the subtitle.
    cairo_move_to(cr, sx - 150, sy - 14);
    cairo_curve_to(cr, sx - 100, sy - 24, sx - 60, sy - 4, sx - 14, sy - 14);
    strokeWith(cr, hex(0x120408), 3.4);
    cairo_move_to(cr, sx - 150, sy - 14);
    cairo_curve_to(cr, sx - 100, sy - 24, sx - 60, sy - 4, sx - 14, sy - 14);
    strokeWith(cr, palette::gold, 1.4);
    addHalo(canvas, 6, palette::crimson, 0.75);
}

void paintCreditProgramming(Canvas& canvas) { creditLabel(canvas, "Programming"); }
void paintCreditGraphics(Canvas& canvas) { creditLabel(canvas, "Graphics"); }
void paintCreditMusic(Canvas& canvas) { creditLabel(canvas, "Music"); }

// A picture made of characters: a grinning skull on crossed bones between two
// bats, drawn as brightness first and then spelled out in text, one
// character per cell, denser characters where the picture is brighter.
void paintAsciiArt(Canvas& canvas) {
    constexpr int cellW = 6, cellH = 10;  // one character, pixels
    const int cols = canvas.width / cellW, rows = canvas.height / cellH;
    // The brightness picture, drawn at 640 x 190 and sampled per cell.
    cairo_surface_t* shade = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols, rows);
    cairo_t* s = cairo_create(shade);
    cairo_scale(s, double(cols) / 640.0, double(rows) / 190.0);
    auto grey = [&](double v) { cairo_set_source_rgb(s, v, v, v); };
    // Crossed bones behind the skull.
    cairo_set_line_cap(s, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        cairo_move_to(s, 320 - side * 110, 22);
        cairo_line_to(s, 320 + side * 110, 172);
        grey(0.62);
        cairo_set_line_width(s, 16);
        cairo_stroke(s);
        for (auto [ex, ey] : {std::pair{320 - side * 110.0, 22.0}, std::pair{320 + side * 110.0, 172.0}}) {
            cairo_arc(s, ex - 9, ey, 11, 0, 2 * M_PI);
            cairo_arc(s, ex + 9, ey, 11, 0, 2 * M_PI);
            grey(0.75);
            cairo_fill(s);
        }
    }
    // The skull, lit from the upper left.
    ellipsePath(s, 320, 78, 66, 64);
    cairo_rectangle(s, 282, 112, 76, 48);
    cairo_pattern_t* skullShade = cairo_pattern_create_radial(296, 54, 6, 320, 96, 96);
    cairo_pattern_add_color_stop_rgb(skullShade, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(skullShade, 1, 0.5, 0.5, 0.5);
    cairo_set_source(s, skullShade);
    cairo_fill(s);
    cairo_pattern_destroy(skullShade);
    grey(0.0);
    ellipsePath(s, 294, 86, 19, 17);
    ellipsePath(s, 346, 86, 19, 17);
    cairo_fill(s);
    cairo_move_to(s, 320, 104);
    cairo_line_to(s, 309, 126);
    cairo_line_to(s, 331, 126);
    cairo_close_path(s);
    cairo_fill(s);
    for (int tooth = 0; tooth <= 6; ++tooth) cairo_rectangle(s, 285 + tooth * 12, 138, 3, 22);
    cairo_rectangle(s, 282, 147, 76, 3);
    cairo_fill(s);
    // A bat either side, wings wide.
    shapes::batPath(s, 115, 84, 190, 0.6);
    grey(0.7);
    cairo_fill(s);
    shapes::batPath(s, 525, 100, 190, -0.2);
    cairo_fill(s);
    cairo_destroy(s);
    cairo_surface_flush(shade);

    // Characters from sparse to dense.
    const std::string ramp = " .:-=+*x%#@";
    cairo_t* cr = canvas.cr;
    cairo_set_font_face(cr, fontFace(asciiFont));
    cairo_set_font_size(cr, 10);
    const uint8_t* data = cairo_image_surface_get_data(shade);
    const int stride = cairo_image_surface_get_stride(shade);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + row * stride + col * 4);
            const double value = ((pixel >> 8) & 255) / 255.0;
            if (value < 0.06) continue;
            const int index = std::clamp(int(value * (ramp.size() - 1) + 0.5), 1, int(ramp.size()) - 1);
            const char glyph[2] = {ramp[index], '\0'};
            // Phosphor green, paling to bone in the brightest characters.
            setColour(cr, mix(hex(0x3a8a44), mix(palette::witchGreen, palette::bone, value), value));
            cairo_move_to(cr, col * cellW, row * cellH + 8);
            cairo_show_text(cr, glyph);
        }
    }
    cairo_surface_destroy(shade);
    addHalo(canvas, 3, hex(0x4aff6a), 0.3);
}

}  // namespace mediagen
