// The eyes in the dark and the match that scares them away.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>

namespace mediagen {

namespace {

void drawMatchStick(cairo_t* cr, bool burnt) {
    // The stick: pale wood, lit from the left.
    cairo_rectangle(cr, 29, 40, 6, 58);
    cairo_pattern_t* wood = cairo_pattern_create_linear(29, 0, 35, 0);
    cairo_pattern_add_color_stop_rgb(wood, 0, 0.95, 0.80, 0.55);
    cairo_pattern_add_color_stop_rgb(wood, 1, 0.62, 0.44, 0.25);
    cairo_set_source(cr, wood);
    cairo_fill(cr);
    cairo_pattern_destroy(wood);
    // The head.
    ellipsePath(cr, 32, 38, 5.5, 8);
    if (burnt) {
        cairo_pattern_t* head = cairo_pattern_create_radial(32, 36, 0, 32, 38, 8);
        cairo_pattern_add_color_stop_rgb(head, 0, 1.0, 0.55, 0.15);
        cairo_pattern_add_color_stop_rgb(head, 0.5, 0.45, 0.12, 0.05);
        cairo_pattern_add_color_stop_rgb(head, 1, 0.12, 0.05, 0.04);
        cairo_set_source(cr, head);
        cairo_fill(cr);
        cairo_pattern_destroy(head);
    } else {
        cairo_pattern_t* head = cairo_pattern_create_radial(30, 34, 0, 32, 38, 9);
        cairo_pattern_add_color_stop_rgb(head, 0, 0.95, 0.35, 0.35);
        cairo_pattern_add_color_stop_rgb(head, 0.6, palette::crimson.r, palette::crimson.g, palette::crimson.b);
        cairo_pattern_add_color_stop_rgb(head, 1, palette::blood.r * 0.6, palette::blood.g * 0.6, palette::blood.b * 0.6);
        cairo_set_source(cr, head);
        cairo_fill(cr);
        cairo_pattern_destroy(head);
    }
}

}  // namespace

void paintEyes(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Halo first, faint enough that nine pairs do not fog the dark.
    glow(cr, 16, 12, 14, withAlpha(palette::eyeGlow, 0.28));
    glow(cr, 40, 12, 14, withAlpha(palette::eyeGlow, 0.28));
    shapes::catEye(cr, 16, 12, 8.5, 4.6, 0.22, 0.16, 1.1, 0.8, 0.9);
    shapes::catEye(cr, 40, 12, 8.5, 4.6, -0.22, 0.16, 1.1, 0.8, 0.9);
}

void paintMatch(Canvas& canvas) { drawMatchStick(canvas.cr, false); }

void paintLitMatch(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // The glow the flame throws, kept inside the picture's edges.
    glow(cr, 32, 32, 31, withAlpha(palette::ember, 0.55));
    glow(cr, 32, 26, 18, withAlpha(palette::flame, 0.55));
    drawMatchStick(cr, true);
    // The flame: three nested tongues, red outside to white-hot inside.
    auto tongue = [&](double bottom, double top, double halfWidth, const Colour& colour) {
        cairo_move_to(cr, 32, top);
        cairo_curve_to(cr, 32 + halfWidth * 0.6, top + (bottom - top) * 0.35, 32 + halfWidth * 1.2,
                       bottom - halfWidth * 0.9, 32, bottom);
        cairo_curve_to(cr, 32 - halfWidth * 1.2, bottom - halfWidth * 0.9, 32 - halfWidth * 0.2,
                       top + (bottom - top) * 0.45, 32, top);
        cairo_close_path(cr);
        fillWith(cr, colour);
    };
    tongue(44, 6, 9.5, withAlpha(palette::ember, 0.85));
    tongue(43, 13, 7.0, palette::flame);
    tongue(42, 22, 4.2, palette::flameCore);
    ellipsePath(cr, 32, 40, 3.0, 2.5);
    fillWith(cr, hex(0x4a7bd8, 0.75));  // the blue foot of the flame
}

}  // namespace mediagen
