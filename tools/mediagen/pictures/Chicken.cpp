// The dead chicken: the demo's running joke. On its back, legs stiff in the
// air, crosses for eyes, its little ghost leaving it. It lies in the top left
// corner of the title and the credits, right above the logo, so it is
// painted in the night's muted moonlit greys and stays above row 150 wherever
// the logo can reach (right of column 90): the logo stays the brightest
// thing there.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <vector>

namespace mediagen {

namespace {

const Colour plumage = hex(0xc9c2b4);      // moonlit feathers
const Colour plumageShade = hex(0x5c5672);  // feathers turned from the moon
const Colour scales = hex(0xb98a3a);        // legs and beak, dulled
const Colour flesh = hex(0x9c1a2a);         // comb and wattles

void feather(Canvas& canvas, double x, double y, double angle, double length, double alpha) {
    cairo_t* cr = canvas.cr;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.22, length * 0.8, -length * 0.2, length, 0);
    cairo_curve_to(cr, length * 0.8, length * 0.16, length * 0.3, length * 0.2, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    shapes::painted(canvas, withAlpha(plumage, alpha), 1, 2, 0.6 * alpha, 0.5 * alpha);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 1, 0);
    cairo_line_to(cr, length * 0.9, 0);
    cairo_restore(cr);
    strokeWith(cr, withAlpha(plumageShade, 0.8 * alpha), 0.8);
}

// A stiff leg from the hip (x0, y0): the feathered thigh, the scaly shank
// bent at the ankle toward (x1, y1), three toes curled in death, each with a
// claw; `side` -1 or 1 turns the toes.
void leg(Canvas& canvas, double x0, double y0, double x1, double y1, int side) {
    cairo_t* cr = canvas.cr;
    const double mx = x0 + (x1 - x0) * 0.45 + side * 3, my = y0 + (y1 - y0) * 0.45;
    // The shank with its knee and ankle.
    shapes::limbPath(cr, {{x0, y0, 4.2}, {mx, my, 3.8}, {x1, y1, 3.2}});
    shapes::painted(canvas, scales, 1.2, 3);
    // Scales: short rings across the shank.
    for (double t = 0.1; t < 0.95; t += 0.12) {
        const double px = t < 0.45 ? x0 + (mx - x0) * t / 0.45 : mx + (x1 - mx) * (t - 0.45) / 0.55;
        const double py = t < 0.45 ? y0 + (my - y0) * t / 0.45 : my + (y1 - my) * (t - 0.45) / 0.55;
        cairo_move_to(cr, px - 3, py + 0.8);
        cairo_line_to(cr, px + 3, py - 0.8);
    }
    strokeWith(cr, withAlpha(hex(0x4a3018), 0.5), 0.8);
    // Toes curled over toward the body, claws dark.
    const double a = std::atan2(y1 - my, x1 - mx);
    for (double spread : {-0.75, 0.0, 0.75}) {
        const double a1 = a + spread, a2 = a1 + side * 1.1;
        const double kx = x1 + std::cos(a1) * 11, ky = y1 + std::sin(a1) * 11;
        const double tx = kx + std::cos(a2) * 7, ty = ky + std::sin(a2) * 7;
        shapes::limbPath(cr, {{x1, y1, 2.6}, {kx, ky, 2.1}, {tx, ty, 1.5}});
        shapes::painted(canvas, mix(scales, plumageShade, 0.25), 1, 1.5);
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, tx + std::cos(a2 + side * 0.9) * 4, ty + std::sin(a2 + side * 0.9) * 4);
        strokeWith(cr, hex(0x1c1418), 1.3);
    }
    // The thigh's feathers where the leg leaves the body.
    ellipsePath(cr, x0 + (x0 < 120 ? 3 : -3), y0 + 8, 10, 9);
    shapes::paintedGradient(canvas, x0 - 10, y0, plumage, x0 + 10, y0 + 16, plumageShade, 1.5, 4);
}

}  // namespace

void paintChickenCorpse(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Its little ghost rising from the body, faint.
    glow(cr, 122, 30, 24, hex(0xa8b8f0, 0.3));
    cairo_move_to(cr, 110, 48);
    cairo_curve_to(cr, 108, 30, 112, 16, 122, 16);
    cairo_curve_to(cr, 132, 16, 136, 30, 134, 48);
    cairo_curve_to(cr, 130, 44, 128, 50, 124, 46);
    cairo_curve_to(cr, 120, 50, 116, 44, 110, 48);
    cairo_close_path(cr);
    fillWith(cr, hex(0xd8e0ff, 0.42));
    cairo_arc(cr, 118, 28, 1.6, 0, 2 * M_PI);
    cairo_arc(cr, 126, 28, 1.6, 0, 2 * M_PI);
    fillWith(cr, hex(0x202040, 0.6));
    ellipsePath(cr, 122, 9, 8, 2.2);
    strokeWith(cr, withAlpha(palette::gold, 0.55), 1.2);

    // The legs, up in the air.
    leg(canvas, 102, 80, 88, 30, -1);
    leg(canvas, 142, 78, 160, 32, 1);

    // The tail feathers, fanned and ragged.
    for (int i = 0; i < 5; ++i) feather(canvas, 176, 100 + i * 4, -0.55 + i * 0.28, 30 - std::abs(i - 2) * 3, 1.0);
    // The body, belly up, lit from above by the moon.
    ellipsePath(cr, 122, 104, 62, 32);
    shapes::paintedGradient(canvas, 110, 72, plumage, 130, 136, plumageShade, 2.5, 10);
    // Feather texture: rows of small scallops on the breast.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6 - row; ++i) {
            const double fx = 96 + i * 12 + row * 6, fy = 90 + row * 9;
            cairo_new_sub_path(cr);
            cairo_arc(cr, fx, fy, 5, 0.3, M_PI - 0.3);
        }
    strokeWith(cr, withAlpha(plumageShade, 0.2), 1.0);
    // The drooping wing along its side.
    cairo_move_to(cr, 112, 120);
    cairo_curve_to(cr, 134, 142, 164, 146, 182, 128);
    cairo_curve_to(cr, 160, 130, 136, 126, 112, 120);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 120, 120, mix(plumage, plumageShade, 0.35), 180, 140, plumageShade, 1.5, 4);
    for (int f = 0; f < 4; ++f) {
        cairo_move_to(cr, 140 + f * 10, 132 - f);
        cairo_line_to(cr, 146 + f * 10, 140 - f * 2);
    }
    strokeWith(cr, withAlpha(hex(0x2a2438), 0.5), 1.0);

    // The neck flopped out to the left, the head on the ground.
    shapes::limbPath(cr, {{68, 104, 12}, {52, 118, 10}, {46, 134, 11}});
    shapes::paintedGradient(canvas, 50, 100, plumage, 70, 140, plumageShade, 2, 5);
    ellipsePath(cr, 42, 146, 19, 15);
    shapes::paintedGradient(canvas, 30, 134, plumage, 54, 162, plumageShade, 2, 6);
    // The comb along the top of the head (lying on its side, it points left).
    cairo_move_to(cr, 44, 132);
    const double comb[][2] = {{34, 124}, {34, 132}, {24, 128}, {28, 136}, {18, 136}, {25, 142}};
    for (size_t i = 0; i < 6; i += 2)
        cairo_curve_to(cr, comb[i][0], comb[i][1], comb[i][0] - 2, comb[i][1] + 2, comb[i + 1][0], comb[i + 1][1]);
    cairo_curve_to(cr, 26, 146, 32, 142, 36, 138);
    cairo_close_path(cr);
    shapes::painted(canvas, flesh, 1.2, 3);
    // The beak: one horn, its two halves hinged at the face, gaping.
    cairo_move_to(cr, 26, 150);
    cairo_curve_to(cr, 20, 148, 12, 150, 6, 156);   // upper half, hooked down at its tip
    cairo_curve_to(cr, 12, 156, 18, 155, 24, 156);
    cairo_curve_to(cr, 18, 158, 12, 162, 9, 166);   // the lower half hangs open
    cairo_curve_to(cr, 16, 164, 22, 162, 28, 160);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 10, 148, scales, 20, 166, mix(scales, plumageShade, 0.6), 1, 2);
    cairo_move_to(cr, 22, 157);
    cairo_curve_to(cr, 16, 158, 12, 160, 11, 163);
    strokeWith(cr, hex(0xb83a52, 0.9), 2);  // the tongue
    // The wattles: two fleshy lobes hanging from under the beak.
    for (auto [wx, length] : {std::pair{30.0, 14.0}, std::pair{37.0, 11.0}}) {
        cairo_move_to(cr, wx - 3, 158);
        cairo_curve_to(cr, wx - 6, 158 + length * 0.6, wx - 3, 158 + length, wx + 1, 158 + length);
        cairo_curve_to(cr, wx + 5, 158 + length, wx + 5, 158 + length * 0.5, wx + 3, 158);
        cairo_close_path(cr);
        shapes::painted(canvas, flesh, 1, 3);
    }
    // Crosses for eyes.
    for (auto [ex, ey] : {std::pair{38.0, 142.0}, std::pair{50.0, 148.0}}) {
        cairo_move_to(cr, ex - 3, ey - 3);
        cairo_line_to(cr, ex + 3, ey + 3);
        cairo_move_to(cr, ex + 3, ey - 3);
        cairo_line_to(cr, ex - 3, ey + 3);
    }
    strokeWith(cr, hex(0x24141c), 1.8);
    // Loose feathers still drifting down.
    feather(canvas, 168, 40, 0.8, 16, 0.7);
    feather(canvas, 196, 66, -0.4, 13, 0.6);
    feather(canvas, 58, 56, 2.4, 14, 0.65);
}

}  // namespace mediagen
