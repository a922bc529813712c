// The full-screen flashes of the late scenes: film scratches shown in nearly
// every frame, rarer flashes of lightning and a ghostly skull, and the two
// end flashes: the eyes from the opening grown huge, and a splash of blood.
#include "common/Random.h"
#include "pictures/Palette.h"
#include "pictures/Shapes.h"
#include "pictures/Pictures.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace mediagen {

namespace {

// A jagged bolt from (x, y) downward, forking now and then: adds its
// polylines (the trunk and each fork) to `strokes`.
void bolt(Random& random, double x, double y, double length, int depth,
          std::vector<std::vector<std::pair<double, double>>>& strokes) {
    std::vector<std::pair<double, double>> line{{x, y}};
    for (int i = 0; i < length / 18; ++i) {
        x += random.range(-16, 16);
        y += random.range(12, 24);
        line.push_back({x, y});
        if (depth > 0 && random.chance(0.12)) bolt(random, x, y, length * 0.4, depth - 1, strokes);
    }
    strokes.push_back(line);
}

}  // namespace

void paintScratches(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(1895);
    // Grain: sparse specks, light and dark, barely there.
    cairo_surface_flush(canvas.surface);
    uint8_t* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            if (!random.chance(0.03)) continue;
            const uint32_t alpha = uint32_t(random.range(20, 70));
            const uint32_t grey = random.chance(0.5) ? alpha : 0;  // premultiplied: white or black speck
            const uint32_t pixel = alpha << 24 | grey << 16 | grey << 8 | grey;
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    cairo_surface_mark_dirty(canvas.surface);
    // Vertical scratches, thin and wavering, some only part of the height.
    for (int i = 0; i < 6; ++i) {
        const double x = random.range(40, 600);
        const double top = random.chance(0.5) ? 0 : random.range(0, 240);
        const double bottom = random.chance(0.5) ? 480 : random.range(top + 100, 480);
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + random.range(-3, 3), top + (bottom - top) / 3, x + random.range(-3, 3),
                       top + 2 * (bottom - top) / 3, x + random.range(-2, 2), bottom);
        strokeWith(cr, hex(0xf0ece0, random.range(0.3, 0.55)), random.range(0.6, 1.3));
    }
    // Dust and a hair.
    for (int i = 0; i < 14; ++i) {
        ellipsePath(cr, random.range(0, 640), random.range(0, 480), random.range(0.8, 2.6), random.range(0.8, 2.2));
        fillWith(cr, random.chance(0.6) ? hex(0x100c08, 0.6) : hex(0xf8f4e8, 0.5));
    }
    cairo_move_to(cr, 480, 90);
    cairo_curve_to(cr, 500, 60, 520, 120, 505, 140);
    cairo_curve_to(cr, 495, 155, 530, 170, 540, 150);
    strokeWith(cr, hex(0x100c08, 0.55), 0.9);
    // A soft darkening of the corners, as an old projector gives.
    cairo_pattern_t* vignette = cairo_pattern_create_radial(320, 240, 250, 320, 240, 420);
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0.05, 0.02, 0.0, 0.28);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
}

void paintLightning(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // The sky goes white-blue for an instant.
    cairo_pattern_t* wash = cairo_pattern_create_radial(360, 60, 20, 360, 200, 520);
    cairo_pattern_add_color_stop_rgba(wash, 0, 0.92, 0.95, 1.0, 0.6);
    cairo_pattern_add_color_stop_rgba(wash, 1, 0.55, 0.65, 0.95, 0.3);
    cairo_set_source(cr, wash);
    cairo_paint(cr);
    cairo_pattern_destroy(wash);
    // The bolt: a wide blue glow, then a thin white core along the same lines.
    Random random(77);
    std::vector<std::vector<std::pair<double, double>>> strokes;
    bolt(random, 360, 0, 470, 2, strokes);
    const struct { Colour colour; double width; } passes[] = {
        {hex(0x8ab0ff, 0.35), 14}, {hex(0xb8d0ff, 0.7), 5}, {hex(0xffffff, 1.0), 1.8}};
    for (const auto& pass : passes) {
        for (const auto& line : strokes) {
            cairo_move_to(cr, line[0].first, line[0].second);
            for (const auto& [px, py] : line) cairo_line_to(cr, px, py);
            strokeWith(cr, pass.colour, pass.width * (&line == &strokes.back() ? 1.0 : 0.6));
        }
    }
}

namespace {

// A radial gradient of two colours (with their alpha) from (x0, y0, r0) to (x1, y1, r1).
cairo_pattern_t* radial(double x0, double y0, double r0, double x1, double y1, double r1, const Colour& inner,
                        const Colour& outer) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, outer.a);
    return pattern;
}

void fillWithPattern(cairo_t* cr, cairo_pattern_t* pattern, bool preserve = false) {
    cairo_set_source(cr, pattern);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// The skull's outline, symmetric about x = 320: the dome, the temples, the
// cheekbones, the upper jaw down to the teeth (row 352).
void craniumPath(cairo_t* cr) {
    cairo_move_to(cr, 320, 48);
    for (int side : {1, -1}) {
        if (side == -1) cairo_move_to(cr, 320, 48);
        cairo_curve_to(cr, 320 + side * 96, 48, 320 + side * 150, 110, 320 + side * 146, 196);    // dome
        cairo_curve_to(cr, 320 + side * 144, 232, 320 + side * 130, 250, 320 + side * 132, 272);  // temple
        cairo_curve_to(cr, 320 + side * 134, 296, 320 + side * 112, 304, 320 + side * 98, 318);   // cheekbone
        cairo_curve_to(cr, 320 + side * 90, 330, 320 + side * 84, 344, 320 + side * 80, 352);     // upper jaw
        cairo_line_to(cr, 320, 352);
    }
}

}  // namespace

// The ghost of a skull: translucent bone lit from the upper left, as the
// castle's moon and the witches are lit, shading into the sky's violet at its
// edges, with deep sockets where a red ember glows.
void paintGhostSkull(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    glow(cr, 320, 230, 310, withAlpha(hex(0x8090d0), 0.35));
    // The dome and the upper jaw, in one shape, then the lower jaw.
    craniumPath(cr);
    fillWithPattern(cr, radial(270, 120, 10, 320, 220, 200, withAlpha(palette::bone, 0.78),
                               withAlpha(hex(0x6c70a8), 0.42)));
    craniumPath(cr);
    strokeWith(cr, withAlpha(hex(0xe8ecff), 0.5), 2.0);
    cairo_move_to(cr, 236, 352);
    cairo_curve_to(cr, 232, 390, 250, 430, 300, 436);
    cairo_line_to(cr, 340, 436);
    cairo_curve_to(cr, 390, 430, 408, 390, 404, 352);
    cairo_close_path(cr);
    fillWithPattern(cr, radial(290, 370, 4, 320, 390, 110, withAlpha(palette::boneShade, 0.7),
                               withAlpha(hex(0x5a5c90), 0.4)), true);
    strokeWith(cr, withAlpha(hex(0xe8ecff), 0.4), 1.6);
    // Shade under the brow and the cheekbones, light on the forehead.
    glow(cr, 290, 130, 70, withAlpha(hex(0xfffaf0), 0.35));
    for (int side : {-1, 1}) glow(cr, 320 + side * 100, 300, 40, withAlpha(hex(0x2a2450), 0.35));
    // The eye sockets: tilted, heavier under the brow, darkest deep inside,
    // with the ember.
    for (int side : {-1, 1}) {
        const double cx = 320 + side * 58, cy = 222;
        cairo_move_to(cr, cx - side * 40, cy - 14);
        cairo_curve_to(cr, cx - side * 20, cy - 40, cx + side * 30, cy - 42, cx + side * 44, cy - 10);
        cairo_curve_to(cr, cx + side * 52, cy + 20, cx + side * 24, cy + 42, cx, cy + 40);
        cairo_curve_to(cr, cx - side * 30, cy + 38, cx - side * 46, cy + 12, cx - side * 40, cy - 14);
        cairo_close_path(cr);
        fillWithPattern(cr, radial(cx, cy + 4, 4, cx, cy, 50, hex(0x04020a, 0.95), hex(0x1a1438, 0.55)), true);
        strokeWith(cr, withAlpha(hex(0xd8dcf8), 0.35), 1.4);
        glow(cr, cx, cy + 6, 26, hex(0xff3020, 0.85));
        ellipsePath(cr, cx, cy + 6, 4.5, 4);
        fillWith(cr, hex(0xffc0a0, 0.9));
    }
    // The nose: an upturned heart, dark, with a ridge down its middle.
    cairo_move_to(cr, 320, 316);
    cairo_curve_to(cr, 300, 306, 292, 284, 304, 266);
    cairo_curve_to(cr, 310, 258, 316, 262, 320, 272);
    cairo_curve_to(cr, 324, 262, 330, 258, 336, 266);
    cairo_curve_to(cr, 348, 284, 340, 306, 320, 316);
    cairo_close_path(cr);
    fillWithPattern(cr, radial(320, 296, 2, 320, 290, 34, hex(0x04020a, 0.9), hex(0x1a1438, 0.6)));
    cairo_move_to(cr, 320, 276);
    cairo_line_to(cr, 320, 312);
    strokeWith(cr, withAlpha(hex(0x8a8cc0), 0.5), 1.2);
    // Teeth: upper and lower rows of rounded, slightly uneven teeth.
    for (int row = 0; row < 2; ++row) {
        const double y = row == 0 ? 352 : 356;
        for (int tooth = -4; tooth < 4; ++tooth) {
            const double x = 320 + tooth * 15 + 1;
            const double height = (row == 0 ? 26 : 22) - std::abs(tooth + 0.5) * 2;
            const double top = row == 0 ? y - height : y, bottom = row == 0 ? y : y + height;
            cairo_move_to(cr, x, row == 0 ? top + 4 : top);
            cairo_curve_to(cr, x, row == 0 ? top : bottom + 3, x + 13, row == 0 ? top : bottom + 3, x + 13,
                           row == 0 ? top + 4 : top);
            cairo_line_to(cr, x + 13, row == 0 ? bottom : bottom - 4);
            cairo_line_to(cr, x, row == 0 ? bottom : bottom - 4);
            cairo_close_path(cr);
            fillVertical(cr, top, withAlpha(palette::bone, 0.85), bottom, withAlpha(palette::boneShade, 0.7), true);
            strokeWith(cr, hex(0x2a2450, 0.55), 1.0);
        }
    }
    // A crack running down from the crown.
    cairo_move_to(cr, 352, 56);
    cairo_line_to(cr, 346, 84);
    cairo_line_to(cr, 360, 104);
    cairo_line_to(cr, 352, 132);
    cairo_move_to(cr, 360, 104);
    cairo_line_to(cr, 376, 116);
    strokeWith(cr, hex(0x2a2450, 0.6), 1.6);
    // The moon's rim light on the right edge of the dome.
    cairo_arc(cr, 320, 200, 146, -1.2, -0.05);
    strokeWith(cr, withAlpha(hex(0xffffff), 0.25), 3.0);
}

void paintGiantEyes(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Darkness closing in from the edges.
    cairo_pattern_t* dark = cairo_pattern_create_radial(320, 240, 120, 320, 240, 420);
    cairo_pattern_add_color_stop_rgba(dark, 0, 0, 0, 0, 0.25);
    cairo_pattern_add_color_stop_rgba(dark, 1, 0, 0, 0, 0.8);
    cairo_set_source(cr, dark);
    cairo_paint(cr);
    cairo_pattern_destroy(dark);
    // The eyes of the opening, huge: almond shapes, slit pupils, a mean tilt.
    for (int side : {-1, 1}) {
        const double cx = 320 + side * 130, cy = 230;
        glow(cr, cx, cy, 170, withAlpha(palette::eyeGlow, 0.4));
        shapes::catEye(cr, cx, cy, 95, 48, -side * 0.22, 0.14, 9, 6, 0.85);
    }
}

// Blood running down the screen: drips from a band along the top, each
// darker at its root and bright where it thins, with a wet highlight down
// its left side and a round bead at its end; two splashes with their
// spatter, shaded as a glossy liquid lit from the upper left.
void paintBloodSplash(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(1313);
    const Colour deep = withAlpha(mix(palette::blood, palette::ink, 0.45), 0.94);
    const Colour fresh = withAlpha(palette::crimson, 0.9);
    const Colour shine = hex(0xff9a9a, 0.55);
    auto liquid = [&](double x0, double y0, double r0, double x1, double y1, double r1) {
        return radial(x0, y0, r0, x1, y1, r1, fresh, deep);
    };
    // The band along the top.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 640, 0);
    cairo_line_to(cr, 640, 14);
    for (double x = 640; x > 0; x -= 20) cairo_curve_to(cr, x - 6, 20, x - 14, 10, x - 20, 15);
    cairo_close_path(cr);
    fillVertical(cr, 0, deep, 20, withAlpha(palette::blood, 0.9));
    // The drips.
    for (double x = 4; x < 640; x += random.range(14, 40)) {
        const double width = random.range(5, 14), length = random.range(20, 260);
        const double bead = width * 0.62;
        cairo_move_to(cr, x - width, 0);
        cairo_curve_to(cr, x - width * 0.6, length * 0.3, x - width * 0.4, length * 0.7, x - bead, length - bead);
        cairo_arc_negative(cr, x, length - bead, bead, M_PI, 0);
        cairo_curve_to(cr, x + width * 0.4, length * 0.7, x + width * 0.6, length * 0.3, x + width, 0);
        cairo_close_path(cr);
        fillVertical(cr, 0, deep, length, fresh);
        // The wet highlight and the bead's glint.
        cairo_move_to(cr, x - width * 0.45, 16);
        cairo_curve_to(cr, x - width * 0.3, length * 0.4, x - width * 0.25, length * 0.7, x - bead * 0.45,
                       length - bead * 1.2);
        strokeWith(cr, withAlpha(shine, 0.35), std::max(1.0, width * 0.18));
        ellipsePath(cr, x - bead * 0.35, length - bead * 1.25, bead * 0.28, bead * 0.2);
        fillWith(cr, shine);
    }
    // Two splashes with their spatter.
    for (auto [sx, sy, size] : {std::tuple{210.0, 300.0, 70.0}, std::tuple{470.0, 190.0, 50.0}}) {
        cairo_new_path(cr);
        // A scalloped rim: long and short lobes by turns.
        const int lobes = 22;
        std::vector<double> radii(lobes);
        for (int i = 0; i < lobes; ++i) radii[i] = size * (i % 2 ? random.range(0.62, 0.78) : random.range(0.86, 1.04));
        // Smooth lobes: a curve through the midpoints between the rim points.
        auto rim = [&](int i) {
            const double a = 2 * M_PI * i / lobes, r = radii[(i % lobes + lobes) % lobes];
            return std::pair{sx + std::cos(a) * r, sy + std::sin(a) * r};
        };
        for (int i = 0; i <= lobes; ++i) {
            const auto [ax, ay] = rim(i);
            const auto [bx, by] = rim(i + 1);
            if (i == 0) cairo_move_to(cr, (ax + bx) / 2, (ay + by) / 2);
            else cairo_curve_to(cr, ax, ay, ax, ay, (ax + bx) / 2, (ay + by) / 2);
        }
        cairo_close_path(cr);
        fillWithPattern(cr, liquid(sx - size * 0.3, sy - size * 0.3, size * 0.1, sx, sy, size * 1.05));
        // Streaks thrown out from the rim, thinning, each ending in a drop.
        for (int i = 0; i < 7; ++i) {
            const double a = random.range(0, 2 * M_PI), c = std::cos(a), n = std::sin(a);
            const double from = size * 0.8, to = size * random.range(1.4, 1.9), width = size * random.range(0.06, 0.1);
            cairo_move_to(cr, sx + c * from - n * width, sy + n * from + c * width);
            cairo_line_to(cr, sx + c * to, sy + n * to);
            cairo_line_to(cr, sx + c * from + n * width, sy + n * from - c * width);
            cairo_close_path(cr);
            fillWith(cr, withAlpha(palette::blood, 0.9));
            const double drop = width * 1.1, dx = sx + c * (to + drop * 0.6), dy = sy + n * (to + drop * 0.6);
            cairo_arc(cr, dx, dy, drop, 0, 2 * M_PI);
            fillWithPattern(cr, liquid(dx - drop * 0.4, dy - drop * 0.4, 0, dx, dy, drop * 1.1));
        }
        for (int i = 0; i < 30; ++i) {
            const double a = random.range(0, 2 * M_PI), d = size * random.range(1.0, 2.4);
            const double x = sx + std::cos(a) * d, y = sy + std::sin(a) * d;
            const double r = random.range(1.5, 6) * (2.6 - d / size) / 1.6;
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            fillWithPattern(cr, liquid(x - r * 0.4, y - r * 0.4, 0, x, y, r * 1.1));
            if (r > 2.5) {
                ellipsePath(cr, x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.2);
                fillWith(cr, withAlpha(shine, 0.5));
            }
        }
        // The wet gloss: a soft highlight and a bright glint.
        ellipsePath(cr, sx - size * 0.3, sy - size * 0.3, size * 0.28, size * 0.12);
        fillWith(cr, withAlpha(shine, 0.3));
        ellipsePath(cr, sx - size * 0.36, sy - size * 0.34, size * 0.08, size * 0.04);
        fillWith(cr, hex(0xffd0d0, 0.7));
    }
}

}  // namespace mediagen
