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

void paintGhostSkull(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const Colour ghost = hex(0xdce4ff);
    glow(cr, 320, 230, 300, withAlpha(hex(0x8090d0), 0.35));
    // Cranium and jaw in one pale translucent shape.
    cairo_move_to(cr, 200, 250);
    cairo_curve_to(cr, 170, 110, 250, 50, 320, 50);
    cairo_curve_to(cr, 390, 50, 470, 110, 440, 250);
    cairo_curve_to(cr, 432, 290, 410, 300, 404, 330);
    cairo_line_to(cr, 396, 420);
    cairo_line_to(cr, 244, 420);
    cairo_line_to(cr, 236, 330);
    cairo_curve_to(cr, 230, 300, 208, 290, 200, 250);
    cairo_close_path(cr);
    fillWith(cr, withAlpha(ghost, 0.45));
    // Sockets and nose: dark holes with a red spark deep inside.
    for (int side : {-1, 1}) {
        ellipsePath(cr, 320 + side * 62, 220, 44, 40);
        fillWith(cr, hex(0x06040c, 0.75));
        glow(cr, 320 + side * 62, 226, 16, hex(0xff3020, 0.9));
    }
    cairo_move_to(cr, 320, 262);
    cairo_line_to(cr, 302, 310);
    cairo_line_to(cr, 338, 310);
    cairo_close_path(cr);
    fillWith(cr, hex(0x06040c, 0.7));
    for (int tooth = 0; tooth < 8; ++tooth) {
        cairo_rectangle(cr, 258 + tooth * 16, 350, 12, 40);
    }
    fillWith(cr, withAlpha(ghost, 0.45));
    cairo_rectangle(cr, 250, 366, 140, 3);
    fillWith(cr, hex(0x06040c, 0.6));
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

void paintBloodSplash(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(1313);
    const Colour blood = withAlpha(palette::blood, 0.88);
    // Drips running down from the top edge.
    for (double x = 4; x < 640; x += random.range(14, 40)) {
        const double width = random.range(5, 14), length = random.range(20, 260);
        cairo_move_to(cr, x - width, 0);
        cairo_line_to(cr, x - width * 0.5, length - width);
        cairo_arc_negative(cr, x, length - width * 0.4, width * 0.55, M_PI, 0);
        cairo_line_to(cr, x + width, 0);
        cairo_close_path(cr);
        fillWith(cr, blood);
    }
    cairo_rectangle(cr, 0, 0, 640, 12);
    fillWith(cr, blood);
    // Two splashes with their spatter.
    for (auto [sx, sy, size] : {std::tuple{210.0, 300.0, 70.0}, std::tuple{470.0, 190.0, 50.0}}) {
        cairo_new_path(cr);
        const int lobes = 14;
        for (int i = 0; i <= lobes; ++i) {
            const double a = 2 * M_PI * i / lobes;
            const double r = size * random.range(0.6, 1.0);
            cairo_line_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r);
        }
        cairo_close_path(cr);
        fillWith(cr, blood);
        for (int i = 0; i < 30; ++i) {
            const double a = random.range(0, 2 * M_PI), d = size * random.range(1.0, 2.4);
            cairo_arc(cr, sx + std::cos(a) * d, sy + std::sin(a) * d, random.range(1.5, 6) * (2.6 - d / size) / 1.6,
                      0, 2 * M_PI);
            fillWith(cr, blood);
        }
    }
    // A glossy highlight on the big splash.
    ellipsePath(cr, 196, 284, 16, 7);
    fillWith(cr, hex(0xff9090, 0.35));
}

}  // namespace mediagen
