// The gothic frame laid over almost every frame of the show.
//
// Its centre is fully see-through. Its left border matters most: in the last
// scene the whole screen is copied 3 to 10 pixels to the right every frame
// and the frame laid over it again, so the innermost dozen columns of the
// left border are smeared across the whole screen and become the closing
// image. Those columns are a strip of dark stained glass (ten columns, the
// widest step of the smear): panes of the night's jewel colours, sapphire at
// the top and bottom darkening through violet and plum to blood red in the
// middle, a rare amber or deep green pane among them, parted by dark lead.
// Smeared, they turn into dim glowing bands with dark seams: the finale
// stays a night picture.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace mediagen {

namespace {

// The borders stay thin: the story's lines start at column 10, and the
// first letter must not hide under the frame.
constexpr double sideWidth = 12;  // left and right borders, pixels
constexpr double capHeight = 16;  // top and bottom borders, pixels
constexpr double glassLeft = 2;   // first column of the left glass strip

// The glass colour at row y: symmetric about the middle row, sapphire at the
// edges, blood red in the middle.
Colour glassAt(double y) {
    static const Colour stops[] = {hex(0x0e1a4a), hex(0x1a1a5c), hex(0x2c1656), hex(0x461244), hex(0x5a0e2c),
                                   hex(0x6a0c20)};
    const double t = 1.0 - std::fabs(y - 240.0) / 240.0;  // 0 at the edges, 1 in the middle
    const double at = t * 5.0;
    const int i = std::min(4, int(at));
    return mix(stops[i], stops[i + 1], at - i);
}

// One strip of stained glass between columns x0 and x0 + width. Each pane is
// the same across the strip (only its outermost column is shaded): the
// smear repeats the strip's columns side by side, and any change across it
// would turn into vertical stripes. Down the pane the light swells toward
// its middle, which the smear turns into softly rounded bands.
void glassStrip(cairo_t* cr, Random& random, double x0, double width, bool mirrored) {
    double y = capHeight - 4;
    while (y < 480 - capHeight + 4) {
        const double pane = random.range(16, 30);
        // Now and then a pane of amber or deep green breaks the run.
        const double odd = random.uniform();
        const Colour base = odd < 0.08 ? hex(0x7a4410) : odd < 0.15 ? hex(0x0c3a3c) : glassAt(y + pane / 2);
        const Colour light = mix(base, hex(0xffe6c0), 0.2);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + pane);
        cairo_pattern_add_color_stop_rgb(shade, 0, base.r * 0.75, base.g * 0.75, base.b * 0.75);
        cairo_pattern_add_color_stop_rgb(shade, 0.45, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, base.r * 0.8, base.g * 0.8, base.b * 0.8);
        cairo_rectangle(cr, x0, y, width, pane);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        cairo_rectangle(cr, mirrored ? x0 + width - 1 : x0, y, 1, pane);
        fillWith(cr, hex(0x000000, 0.35));
        // The lead between panes.
        cairo_rectangle(cr, x0, y + pane - 1, width, 2);
        fillWith(cr, hex(0x0c0812));
        y += pane;
    }
}

// Carved stone: a dark ground with a bevel.
void stone(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    fillWith(cr, hex(0x15111f));
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    strokeWith(cr, hex(0x2e2840), 1.0);
}

// A row of little pointed arches carved along a horizontal border.
void arcade(cairo_t* cr, double y, double height) {
    for (double x = 34; x < 600; x += 16) {
        cairo_move_to(cr, x, y + height - 4);
        cairo_line_to(cr, x, y + height * 0.5);
        cairo_curve_to(cr, x, y + 5, x + 6, y + 3, x + 6, y + 3);
        cairo_curve_to(cr, x + 6, y + 3, x + 12, y + 5, x + 12, y + height * 0.5);
        cairo_line_to(cr, x + 12, y + height - 4);
    }
    strokeWith(cr, hex(0x4a3f66), 1.0);
}

// A corner ornament, drawn on whole pixels so it stays crisp at its 16
// pixels: a gold lozenge on dark stone with a blood-red jewel and a glint,
// gold studs in the corners. It stays within the cap's rows, which the frame
// covers again in every frame: nothing of it can smear into the picture.
void medallion(cairo_t* cr, double cx, double cy) {
    cairo_rectangle(cr, cx - 8, cy - 8, 16, 16);
    fillWith(cr, hex(0x0e0a16));
    polygonPath(cr, {{cx, cy - 7}, {cx + 7, cy}, {cx, cy + 7}, {cx - 7, cy}});
    fillWith(cr, palette::gold);
    polygonPath(cr, {{cx, cy - 4}, {cx + 4, cy}, {cx, cy + 4}, {cx - 4, cy}});
    fillWith(cr, mix(palette::blood, palette::ink, 0.1));
    cairo_rectangle(cr, cx - 1, cy - 2, 1, 1);
    fillWith(cr, hex(0xff8a8a));
    for (auto [sx, sy] : {std::pair{-6, -6}, {5, -6}, {-6, 5}, {5, 5}}) {
        cairo_rectangle(cr, cx + sx, cy + sy, 1, 1);
        fillWith(cr, withAlpha(palette::gold, 0.8));
    }
}

// A small spider at (x, y) hanging from a thread that starts at row `top`.
void spider(cairo_t* cr, double x, double y, double top) {
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, y - 6);
    strokeWith(cr, withAlpha(palette::web, 0.6), 0.7);
    for (int leg = 0; leg < 4; ++leg) {
        for (int side : {-1, 1}) {
            const double ly = y - 4 + leg * 2.2;
            cairo_move_to(cr, x, ly);
            cairo_curve_to(cr, x + side * 5, ly - 4, x + side * 8, ly - 2 + leg, x + side * 9, ly + 3 + leg);
        }
    }
    strokeWith(cr, hex(0x0a0810), 1.0);
    ellipsePath(cr, x, y, 4, 5);
    fillWith(cr, hex(0x0a0810));
    ellipsePath(cr, x, y - 6, 2.6, 2.4);
    fillWith(cr, hex(0x0a0810));
    cairo_arc(cr, x - 1, y - 6.5, 0.7, 0, 2 * M_PI);
    cairo_arc(cr, x + 1, y - 6.5, 0.7, 0, 2 * M_PI);
    fillWith(cr, palette::crimson);
}

}  // namespace

void paintFrame(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(611);
    // Top and bottom caps with their arcades and a gold inner edge.
    stone(cr, 0, 0, 640, capHeight);
    stone(cr, 0, 480 - capHeight, 640, capHeight);
    arcade(cr, 0, capHeight);
    arcade(cr, 480 - capHeight, capHeight);
    // The gold edge stops one row short of the top cap's inner edge: when the
    // last scene moves the screen down a row, that edge row is what fills
    // in from the top, and it should fall as darkness, not as gold.
    cairo_rectangle(cr, sideWidth, capHeight - 3, 640 - 2 * sideWidth, 2);
    cairo_rectangle(cr, sideWidth, 480 - capHeight, 640 - 2 * sideWidth, 2);
    fillWith(cr, withAlpha(palette::gold, 0.9));
    cairo_rectangle(cr, 0, capHeight - 1, 640, 1);
    fillWith(cr, hex(0x0c0812));

    // Side borders: a dark rim outside, stained glass inside.
    stone(cr, 0, 0, glassLeft, 480);
    stone(cr, 640 - glassLeft, 0, glassLeft, 480);
    glassStrip(cr, random, glassLeft, sideWidth - glassLeft, false);
    glassStrip(cr, random, 640 - sideWidth, sideWidth - glassLeft, true);

    medallion(cr, 8, 8);
    medallion(cr, 632, 8);
    medallion(cr, 8, 472);
    medallion(cr, 632, 472);

    // Cobwebs on the right only: whatever the frame shows right of its left
    // border is smeared across the screen in the last scene, while things
    // on the right can only smear into the right border.
    shapes::cobweb(cr, 640 - sideWidth, capHeight, 118, M_PI / 2, M_PI, 7, withAlpha(palette::web, 0.5));
    shapes::cobweb(cr, 640 - sideWidth, 480 - capHeight, 70, M_PI, 1.5 * M_PI, 5, withAlpha(palette::web, 0.42));
    spider(cr, 596, 438, 480 - capHeight - 60);
}

}  // namespace mediagen
