// The dead chicken: the demo's running joke. On its back, legs in the air,
// crosses for eyes, tongue out, a few feathers still settling.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"

#include <cmath>

namespace mediagen {

namespace {

const Colour outline = hex(0x1a1418);

void outlined(cairo_t* cr, const Colour& fill, double width) {
    fillPreserveWith(cr, fill);
    strokeWith(cr, outline, width);
}

void feather(cairo_t* cr, double x, double y, double angle, double length) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.25, length * 0.8, -length * 0.2, length, 0);
    cairo_curve_to(cr, length * 0.8, length * 0.2, length * 0.3, length * 0.25, 0, 0);
    cairo_close_path(cr);
    outlined(cr, hex(0xf6f2ea), 1.2);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.9, 0);
    strokeWith(cr, hex(0xb8b0a8), 0.8);
    cairo_restore(cr);
}

// A chicken foot: a shin from (x0, y0) up to the ankle, three toes splayed.
void leg(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const Colour scaly = hex(0xf0a020);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeWith(cr, outline, 7);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeWith(cr, scaly, 4);
    const double a = std::atan2(y1 - y0, x1 - x0);
    for (double spread : {-0.7, 0.0, 0.7}) {
        const double tx = x1 + std::cos(a + spread) * 14, ty = y1 + std::sin(a + spread) * 14;
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, outline, 5);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, tx, ty);
        strokeWith(cr, scaly, 2.4);
    }
}

}  // namespace

void paintChickenCorpse(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Its little ghost leaving the body, halo and all.
    glow(cr, 120, 34, 26, hex(0xb8c8ff, 0.35));
    cairo_move_to(cr, 108, 50);
    cairo_curve_to(cr, 106, 30, 110, 18, 120, 18);
    cairo_curve_to(cr, 130, 18, 134, 30, 132, 50);
    cairo_curve_to(cr, 128, 46, 126, 52, 122, 48);
    cairo_curve_to(cr, 118, 52, 114, 46, 108, 50);
    cairo_close_path(cr);
    fillWith(cr, hex(0xeef2ff, 0.7));
    cairo_arc(cr, 116, 30, 1.8, 0, 2 * M_PI);
    cairo_arc(cr, 124, 30, 1.8, 0, 2 * M_PI);
    fillWith(cr, hex(0x303050, 0.8));
    cairo_move_to(cr, 132, 28);
    cairo_line_to(cr, 138, 26);
    cairo_line_to(cr, 132, 32);
    fillWith(cr, hex(0xf0c060, 0.7));
    ellipsePath(cr, 120, 11, 9, 2.5);
    strokeWith(cr, withAlpha(palette::gold, 0.9), 1.4);

    // Legs up in the air.
    leg(cr, 98, 88, 84, 36);
    leg(cr, 140, 86, 158, 38);
    // The body, belly up, shaded toward the ground.
    ellipsePath(cr, 118, 118, 72, 42);
    cairo_pattern_t* body = cairo_pattern_create_radial(100, 98, 8, 118, 118, 80);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 1, 0.98);
    cairo_pattern_add_color_stop_rgb(body, 0.7, 0.93, 0.9, 0.86);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.72, 0.68, 0.66);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    strokeWith(cr, outline, 2.4);
    // The tail feathers and a drooping wing.
    for (int i = 0; i < 3; ++i) feather(cr, 182, 112 + i * 6, -0.5 + i * 0.35, 30);
    cairo_move_to(cr, 120, 140);
    cairo_curve_to(cr, 140, 170, 170, 168, 184, 150);
    cairo_curve_to(cr, 160, 150, 140, 146, 120, 140);
    outlined(cr, hex(0xe4ded4), 1.8);
    // The neck flopped out to the left, the head on the ground.
    cairo_move_to(cr, 56, 112);
    cairo_curve_to(cr, 44, 120, 42, 132, 48, 142);
    strokeWith(cr, outline, 22);
    cairo_move_to(cr, 56, 112);
    cairo_curve_to(cr, 44, 120, 42, 132, 48, 142);
    strokeWith(cr, hex(0xf4f0e8), 18);
    ellipsePath(cr, 40, 150, 20, 16);
    outlined(cr, hex(0xf4f0e8), 2.2);
    // Comb and wattle.
    for (int lobe = 0; lobe < 3; ++lobe) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 26 + lobe * 9, 168 - lobe * 1.5, 6, 0, 2 * M_PI);
    }
    outlined(cr, palette::crimson, 1.6);
    ellipsePath(cr, 58, 160, 5, 7);
    outlined(cr, palette::crimson, 1.4);
    // Beak open, tongue out.
    cairo_move_to(cr, 24, 140);
    cairo_line_to(cr, 10, 130);
    cairo_line_to(cr, 26, 134);
    cairo_close_path(cr);
    outlined(cr, hex(0xf0b020), 1.4);
    cairo_move_to(cr, 24, 146);
    cairo_line_to(cr, 8, 148);
    cairo_line_to(cr, 24, 150);
    cairo_close_path(cr);
    outlined(cr, hex(0xf0b020), 1.4);
    cairo_move_to(cr, 20, 143);
    cairo_curve_to(cr, 12, 140, 6, 144, 8, 139);
    strokeWith(cr, outline, 5);
    cairo_move_to(cr, 20, 143);
    cairo_curve_to(cr, 12, 140, 6, 144, 8, 139);
    strokeWith(cr, hex(0xf07890), 3);
    // Crosses for eyes.
    for (auto [ex, ey] : {std::pair{36.0, 144.0}, std::pair{48.0, 148.0}}) {
        cairo_move_to(cr, ex - 3.5, ey - 3.5);
        cairo_line_to(cr, ex + 3.5, ey + 3.5);
        cairo_move_to(cr, ex + 3.5, ey - 3.5);
        cairo_line_to(cr, ex - 3.5, ey + 3.5);
    }
    strokeWith(cr, outline, 2.2);
    // Loose feathers still drifting down.
    feather(cr, 170, 40, 0.8, 18);
    feather(cr, 196, 70, -0.4, 14);
    feather(cr, 60, 60, 2.4, 16);
}

}  // namespace mediagen
