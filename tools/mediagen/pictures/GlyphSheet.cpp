// The glyph sheet of the bitmap font: 68 cells of 20 x 100 pixels in one row
// (draw/GlyphLayout.h), white where nothing must show (white is the sheet's
// colour key).
//
// The text lines of the story stand 20 pixels apart although a cell is 100
// high, so every glyph sits in the top 20 rows of its cell with its baseline
// on row 15: lines never cover one another. A glyph is solid ink inside a
// dark outline; anti-aliasing only blends ink into outline, never toward
// white, so no pale fringe shows around the letters on the grey story page.
#include "draw/GlyphLayout.h"
#include "pictures/Fonts.h"
#include "pictures/Palette.h"
#include "pictures/Pictures.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mediagen {

namespace {

using glyphs::cellCharacters;
using glyphs::cellHeight;
using glyphs::cellWidth;
constexpr int baseline = 15;     // row of the baseline inside a cell
constexpr double capHeight = 12.5;  // pixels from the baseline to the top of a capital
constexpr double stretch = 2.0;     // horizontal widening of every glyph, so the face fills its advance
constexpr int maxInkWidth = 15;     // widest glyph body, leaving room for the outline
// Glyphs are centred on this column, a pixel right of the cell's middle: the
// story's lines start at column 10 under the frame's 12-pixel border, so
// every glyph leaves its cell's first two columns empty.
constexpr double glyphCentre = 11.0;

// Draws one character of the story's face (or the digits') widened by
// `stretch`, centred on glyphCentre, its baseline on `baseline`.
void drawCharacter(cairo_t* cr, char character) {
    const char text[2] = {character, '\0'};
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Widen every glyph, but squeeze the widest letters (M, W, m, w) back to
    // keep their outline inside the cell.
    const double squeeze = std::min(stretch, maxInkWidth / extents.width);
    const double left = glyphCentre - extents.width * squeeze / 2.0;
    cairo_translate(cr, left, baseline);
    cairo_scale(cr, squeeze, 1.0);
    cairo_move_to(cr, -extents.x_bearing, 0);
    cairo_show_text(cr, text);
}

// Coverage (0..255) of one character drawn with its baseline on `baseline`,
// centred in a cell-sized alpha picture.
std::vector<uint8_t> coverageOf(char character) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, cellWidth, cellHeight);
    cairo_t* cr = cairo_create(mask);
    const bool digit = character >= '0' && character <= '9';
    cairo_set_font_face(cr, fontFace(digit ? digitFont : storyFont));
    cairo_set_font_size(cr, 100);
    cairo_text_extents_t capital;
    cairo_text_extents(cr, "H", &capital);
    cairo_set_font_size(cr, 100 * capHeight / -capital.y_bearing);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    if (character == 'v' || character == 'V') {
        // Drawn by hand: the face's v, at this size and weight, rounds its
        // foot and reads as u. Two heavy strokes meet in a sharp point on
        // the baseline, as wide as the face's u and as heavy.
        cairo_text_extents_t shape;
        cairo_text_extents(cr, character == 'v' ? "u" : "U", &shape);
        const double top = baseline + shape.y_bearing, half = std::min(maxInkWidth / 2.0, shape.width * stretch / 2.0);
        const double weight = 4.2;
        cairo_move_to(cr, glyphCentre - half, top);
        cairo_line_to(cr, glyphCentre - half + weight * 1.15, top);
        cairo_line_to(cr, glyphCentre, baseline - weight * 1.3);
        cairo_line_to(cr, glyphCentre + half - weight * 1.15, top);
        cairo_line_to(cr, glyphCentre + half, top);
        cairo_line_to(cr, glyphCentre + 1.2, baseline);
        cairo_line_to(cr, glyphCentre - 1.2, baseline);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {
        drawCharacter(cr, character);
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    std::vector<uint8_t> coverage(cellWidth * cellHeight);
    const uint8_t* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < cellHeight; ++y) std::memcpy(&coverage[y * cellWidth], data + y * stride, cellWidth);
    cairo_surface_destroy(mask);
    return coverage;
}

// The ink's colour on row y: pale bone at the top warming to candle-light
// at the baseline, never lighter than (240, 230, 205), so never near white.
Colour inkAt(int y) {
    const double t = std::clamp((y - 3) / 14.0, 0.0, 1.0);
    return mix(hex(0xf0e4c6), hex(0xe0a457), t);
}

}  // namespace

void paintGlyphSheet(Canvas& canvas) {
    cairo_set_source_rgb(canvas.cr, 1, 1, 1);
    cairo_paint(canvas.cr);
    cairo_surface_flush(canvas.surface);
    uint8_t* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    const Colour outline = hex(0x1a0a10);
    constexpr int outlineThreshold = 48;  // coverage from which a neighbour pulls a pixel into the outline

    for (int cell = 0; cell < glyphs::cellCount; ++cell) {
        const char character = cellCharacters[cell];
        if (character == ' ') continue;  // the space stays all white
        const std::vector<uint8_t> coverage = coverageOf(character);
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                // A pixel belongs to the glyph when it or a neighbour is
                // covered; its colour blends outline to ink by its own coverage.
                int strongest = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= cellWidth || ny >= cellHeight) continue;
                        strongest = std::max<int>(strongest, coverage[ny * cellWidth + nx]);
                    }
                if (strongest < outlineThreshold) continue;
                const Colour c = mix(outline, inkAt(y), coverage[y * cellWidth + x] / 255.0);
                const uint32_t pixel = uint32_t(c.r * 255 + 0.5) << 16 | uint32_t(c.g * 255 + 0.5) << 8 |
                                       uint32_t(c.b * 255 + 0.5);
                std::memcpy(data + y * stride + (cell * cellWidth + x) * 4, &pixel, 4);
            }
        }
    }
    cairo_surface_mark_dirty(canvas.surface);
}

}  // namespace mediagen
