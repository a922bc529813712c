// The hovering bat and the swarm's smaller bat: one species, seen from the
// front, violet wings with bone-coloured fingers, red eyes. A pale rim keeps
// them readable on the night skies they fly over.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace mediagen {

namespace {

void drawBat(Canvas& canvas, double lift) {
    cairo_t* cr = canvas.cr;
    const double cx = canvas.width / 2.0;
    const double span = canvas.width - 6.0;
    const double cy = canvas.height * 0.5 + lift * span * 0.08;
    const double s = span / 2;
    // Wings: the membrane darkens toward its trailing edge.
    shapes::batPath(cr, cx, cy, span, lift);
    cairo_pattern_t* membrane = cairo_pattern_create_linear(0, cy - s * 0.4, 0, cy + s * 0.3);
    cairo_pattern_add_color_stop_rgb(membrane, 0, palette::robeLight.r, palette::robeLight.g, palette::robeLight.b);
    cairo_pattern_add_color_stop_rgb(membrane, 1, palette::robe.r * 0.6, palette::robe.g * 0.6, palette::robe.b * 0.6);
    cairo_set_source(cr, membrane);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(membrane);
    strokeWith(cr, hex(0xb8a8e0, 0.85), std::max(0.8, span / 110));
    // The finger bones from each wrist.
    const double tipY = cy - lift * s * 0.45;
    for (int side : {-1, 1}) {
        const double wx = cx + side * s * 0.6, wy = tipY - s * 0.2;
        cairo_move_to(cr, cx + side * s * 0.1, cy - s * 0.1);
        cairo_line_to(cr, wx, wy);
        const double fingers[3][2] = {{0.95, 0.05}, {0.76, 0.16}, {0.52, 0.2}};
        for (const auto& f : fingers) {
            cairo_move_to(cr, wx, wy);
            cairo_line_to(cr, cx + side * s * f[0], cy + s * f[1] - lift * s * 0.2 * f[0]);
        }
    }
    strokeWith(cr, hex(0xa890c0, 0.8), std::max(0.6, span / 160));
    // Furry body and head.
    ellipsePath(cr, cx, cy + s * 0.06, s * 0.13, s * 0.22);
    cairo_pattern_t* fur = cairo_pattern_create_radial(cx - s * 0.04, cy - s * 0.04, 0, cx, cy + s * 0.06, s * 0.24);
    cairo_pattern_add_color_stop_rgb(fur, 0, 0.42, 0.3, 0.28);
    cairo_pattern_add_color_stop_rgb(fur, 1, 0.12, 0.07, 0.09);
    cairo_set_source(cr, fur);
    cairo_fill(cr);
    cairo_pattern_destroy(fur);
    ellipsePath(cr, cx, cy - s * 0.15, s * 0.1, s * 0.09);
    fillWith(cr, hex(0x2a1a20));
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * s * 0.04, cy - s * 0.2);
        cairo_line_to(cr, cx + side * s * 0.11, cy - s * 0.34);
        cairo_line_to(cr, cx + side * s * 0.1, cy - s * 0.16);
        cairo_close_path(cr);
        fillPreserveWith(cr, hex(0x2a1a20));
        strokeWith(cr, hex(0xb8a8e0, 0.6), std::max(0.5, span / 200));
        // Glowing eyes.
        glow(cr, cx + side * s * 0.045, cy - s * 0.16, s * 0.06, hex(0xff3020, 0.7));
        cairo_arc(cr, cx + side * s * 0.045, cy - s * 0.16, std::max(0.8, s * 0.022), 0, 2 * M_PI);
        fillWith(cr, hex(0xffb0a0));
        // Fangs.
        cairo_move_to(cr, cx + side * s * 0.03, cy - s * 0.09);
        cairo_line_to(cr, cx + side * s * 0.02, cy - s * 0.05);
        cairo_line_to(cr, cx + side * s * 0.012, cy - s * 0.09);
        cairo_close_path(cr);
        fillWith(cr, hex(0xf4f0e8));
    }
}

}  // namespace

void paintBat(Canvas& canvas) { drawBat(canvas, 0.35); }
void paintFladder(Canvas& canvas) { drawBat(canvas, 0.8); }

}  // namespace mediagen
