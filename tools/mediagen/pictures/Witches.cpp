// The witches: the small one of the flock, flying right on her broom with
// her cat, and the big one leaning into the picture over the flock.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"

#include <cmath>

namespace mediagen {

namespace {

const Colour outline = hex(0x140a1c);  // the thick line every witch part gets

void outlined(cairo_t* cr, const Colour& fill, double width) {
    fillPreserveWith(cr, fill);
    strokeWith(cr, outline, width);
}

}  // namespace

void paintWitchSmall(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Sparkles trailing behind.
    const double sparks[][3] = {{8, 40, 2.2}, {22, 28, 1.6}, {14, 96, 1.8}, {30, 108, 1.3}, {4, 70, 1.5}};
    for (const auto& s : sparks) {
        glow(cr, s[0], s[1], s[2] * 3, withAlpha(palette::gold, 0.6));
        cairo_arc(cr, s[0], s[1], s[2] * 0.6, 0, 2 * M_PI);
        fillWith(cr, palette::gold);
    }
    // The broom: straw fanned at the back, the handle rising to the right.
    for (int straw = 0; straw < 12; ++straw) {
        const double spread = (straw - 5.5) * 2.6;
        cairo_move_to(cr, 50, 80 + spread * 0.15);
        cairo_curve_to(cr, 34, 80 + spread * 0.6, 20, 80 + spread, 6, 80 + spread * 1.5);
    }
    strokeWith(cr, hex(0x7a5420), 3.4);
    for (int straw = 0; straw < 12; ++straw) {
        const double spread = (straw - 5.5) * 2.6;
        cairo_move_to(cr, 50, 80 + spread * 0.15);
        cairo_curve_to(cr, 34, 80 + spread * 0.6, 20, 80 + spread, 6, 80 + spread * 1.5);
    }
    strokeWith(cr, hex(0xd8a850), 1.6);
    cairo_move_to(cr, 48, 80);
    cairo_line_to(cr, 214, 62);
    strokeWith(cr, outline, 6);
    cairo_move_to(cr, 48, 80);
    cairo_line_to(cr, 214, 62);
    strokeWith(cr, hex(0x7a4a24), 3.2);
    cairo_rectangle(cr, 47, 73, 6, 14);
    outlined(cr, palette::blood, 1.2);

    // The cat riding at the back, tail up.
    ellipsePath(cr, 74, 70, 10, 7);
    outlined(cr, hex(0x0e0a12), 1.0);
    ellipsePath(cr, 82, 60, 6.5, 6);
    outlined(cr, hex(0x0e0a12), 1.0);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 82 + side * 2, 56);
        cairo_line_to(cr, 82 + side * 5, 50);
        cairo_line_to(cr, 82 + side * 6, 57);
        cairo_close_path(cr);
        fillWith(cr, hex(0x0e0a12));
    }
    cairo_move_to(cr, 65, 68);
    cairo_curve_to(cr, 54, 62, 58, 46, 50, 44);
    strokeWith(cr, hex(0x0e0a12), 2.6);
    cairo_arc(cr, 80, 59, 1.3, 0, 2 * M_PI);
    cairo_arc(cr, 85, 59, 1.3, 0, 2 * M_PI);
    fillWith(cr, hex(0x9aff40));

    // The cape streaming back.
    cairo_move_to(cr, 138, 40);
    cairo_curve_to(cr, 110, 30, 90, 24, 62, 28);
    cairo_line_to(cr, 72, 36);
    cairo_line_to(cr, 58, 42);
    cairo_line_to(cr, 74, 46);
    cairo_line_to(cr, 64, 56);
    cairo_curve_to(cr, 90, 58, 110, 66, 124, 76);
    cairo_close_path(cr);
    outlined(cr, palette::robe, 1.6);
    cairo_move_to(cr, 130, 42);
    cairo_curve_to(cr, 110, 38, 92, 36, 76, 38);
    strokeWith(cr, palette::robeLight, 1.2);

    // The leg in its striped stocking and the pointed boot.
    cairo_move_to(cr, 124, 74);
    cairo_line_to(cr, 150, 80);
    cairo_line_to(cr, 158, 96);
    strokeWith(cr, outline, 8);
    for (int stripe = 0; stripe < 5; ++stripe) {
        const double t0 = stripe / 5.0, t1 = (stripe + 0.5) / 5.0;
        auto at = [](double t, double& x, double& y) {
            if (t < 0.6) { x = 124 + 26 * t / 0.6; y = 74 + 6 * t / 0.6; }
            else { x = 150 + 8 * (t - 0.6) / 0.4; y = 80 + 16 * (t - 0.6) / 0.4; }
        };
        double x0, y0, x1, y1;
        at(t0, x0, y0);
        at(t1, x1, y1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        strokeWith(cr, palette::crimson, 5);
    }
    cairo_move_to(cr, 154, 94);
    cairo_curve_to(cr, 162, 92, 170, 98, 178, 94);
    cairo_curve_to(cr, 180, 92, 182, 96, 178, 100);
    cairo_line_to(cr, 154, 102);
    cairo_close_path(cr);
    outlined(cr, hex(0x1a1024), 1.4);

    // The body leaning into the wind and the arm on the broom.
    cairo_move_to(cr, 116, 78);
    cairo_curve_to(cr, 120, 58, 130, 44, 146, 38);
    cairo_line_to(cr, 156, 48);
    cairo_curve_to(cr, 146, 60, 140, 72, 138, 80);
    cairo_close_path(cr);
    outlined(cr, palette::robe, 1.6);
    cairo_move_to(cr, 148, 46);
    cairo_curve_to(cr, 160, 54, 168, 60, 176, 66);
    strokeWith(cr, outline, 7);
    cairo_move_to(cr, 148, 46);
    cairo_curve_to(cr, 160, 54, 168, 60, 176, 66);
    strokeWith(cr, palette::robeLight, 4);
    ellipsePath(cr, 179, 66, 4.5, 3.8);
    outlined(cr, palette::witchGreen, 1.2);

    // Hair flying back, the green face in profile, the hat.
    for (int strand = 0; strand < 5; ++strand) {
        cairo_move_to(cr, 146, 30 + strand * 2.5);
        cairo_curve_to(cr, 128, 28 + strand * 4, 118, 36 + strand * 3, 100, 32 + strand * 4.5);
    }
    strokeWith(cr, hex(0xe06a24), 2.2);
    cairo_move_to(cr, 148, 22);
    cairo_curve_to(cr, 156, 18, 164, 22, 166, 28);
    cairo_curve_to(cr, 172, 30, 180, 34, 182, 38);   // the hooked nose
    cairo_curve_to(cr, 176, 38, 170, 36, 166, 36);
    cairo_curve_to(cr, 168, 42, 166, 48, 160, 50);   // chin
    cairo_curve_to(cr, 152, 48, 146, 40, 146, 32);
    cairo_close_path(cr);
    outlined(cr, palette::witchGreen, 1.4);
    cairo_arc(cr, 174, 34, 1.2, 0, 2 * M_PI);          // wart
    fillWith(cr, palette::witchGreenDark);
    cairo_arc(cr, 160, 28, 1.8, 0, 2 * M_PI);
    fillWith(cr, palette::eyeGlow);
    cairo_move_to(cr, 158, 42);
    cairo_curve_to(cr, 161, 44, 164, 43, 166, 41);
    strokeWith(cr, outline, 1.0);
    // Hat: the brim across the head and a cone bent back by the wind.
    ellipsePath(cr, 154, 22, 22, 4.5);
    outlined(cr, hex(0x1a1030), 1.4);
    cairo_move_to(cr, 140, 21);
    cairo_curve_to(cr, 136, 8, 122, 4, 104, 4);
    cairo_curve_to(cr, 122, 10, 150, 8, 164, 20);
    cairo_close_path(cr);
    outlined(cr, hex(0x1a1030), 1.4);
    cairo_move_to(cr, 143, 18);
    cairo_line_to(cr, 161, 18);
    strokeWith(cr, palette::crimson, 2.6);
    cairo_rectangle(cr, 149, 15.5, 5, 5);
    strokeWith(cr, palette::gold, 1.2);
}

void paintWitchBig(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Robe and shoulders rising from the bottom right corner.
    cairo_move_to(cr, 640, 480);
    cairo_line_to(cr, 392, 480);
    cairo_curve_to(cr, 400, 400, 440, 330, 500, 300);
    cairo_curve_to(cr, 560, 280, 610, 290, 640, 300);
    cairo_close_path(cr);
    cairo_pattern_t* robe = cairo_pattern_create_linear(400, 300, 640, 480);
    cairo_pattern_add_color_stop_rgb(robe, 0, palette::robeLight.r, palette::robeLight.g, palette::robeLight.b);
    cairo_pattern_add_color_stop_rgb(robe, 1, palette::robe.r * 0.6, palette::robe.g * 0.6, palette::robe.b * 0.6);
    cairo_set_source(cr, robe);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(robe);
    strokeWith(cr, outline, 4);
    // A pendant: a skull on a chain.
    cairo_move_to(cr, 470, 330);
    cairo_curve_to(cr, 500, 380, 540, 380, 570, 320);
    strokeWith(cr, palette::gold, 2);
    ellipsePath(cr, 520, 376, 12, 11);
    outlined(cr, palette::bone, 2);
    cairo_arc(cr, 515, 374, 3, 0, 2 * M_PI);
    cairo_arc(cr, 525, 374, 3, 0, 2 * M_PI);
    fillWith(cr, outline);

    // Wild hair behind the face.
    for (int strand = 0; strand < 14; ++strand) {
        const double y = 150 + strand * 11;
        cairo_move_to(cr, 520, y - 20);
        cairo_curve_to(cr, 580, y, 560 + strand * 3, y + 40, 620 + (strand % 3) * 8, y + 70);
    }
    strokeWith(cr, outline, 8);
    for (int strand = 0; strand < 14; ++strand) {
        const double y = 150 + strand * 11;
        cairo_move_to(cr, 520, y - 20);
        cairo_curve_to(cr, 580, y, 560 + strand * 3, y + 40, 620 + (strand % 3) * 8, y + 70);
    }
    strokeWith(cr, hex(0xe06a24), 4.5);

    // The face in profile, looking left at the flock: hooked nose, jutting chin.
    cairo_move_to(cr, 520, 140);
    cairo_curve_to(cr, 480, 136, 456, 160, 452, 190);
    cairo_curve_to(cr, 420, 200, 380, 220, 356, 250);        // down the nose
    cairo_curve_to(cr, 380, 252, 420, 244, 446, 236);        // under it
    cairo_curve_to(cr, 440, 250, 444, 262, 452, 266);        // mouth corner
    cairo_curve_to(cr, 440, 280, 420, 296, 404, 318);        // chin
    cairo_curve_to(cr, 440, 320, 480, 306, 500, 296);
    cairo_curve_to(cr, 540, 280, 560, 220, 550, 170);
    cairo_close_path(cr);
    cairo_pattern_t* skin = cairo_pattern_create_linear(360, 0, 560, 0);
    cairo_pattern_add_color_stop_rgb(skin, 0, 0.6, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgb(skin, 1, palette::witchGreenDark.r, palette::witchGreenDark.g,
                                     palette::witchGreenDark.b);
    cairo_set_source(cr, skin);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(skin);
    strokeWith(cr, outline, 4);
    // Warts, the grin with one tooth, the glowing eye and its brow.
    cairo_arc(cr, 392, 232, 4, 0, 2 * M_PI);
    cairo_arc(cr, 430, 294, 3, 0, 2 * M_PI);
    fillWith(cr, palette::witchGreenDark);
    cairo_move_to(cr, 446, 258);
    cairo_curve_to(cr, 470, 270, 492, 262, 504, 244);
    strokeWith(cr, outline, 3.5);
    cairo_move_to(cr, 468, 266);
    cairo_line_to(cr, 472, 278);
    cairo_line_to(cr, 478, 265);
    cairo_close_path(cr);
    outlined(cr, palette::bone, 1.5);
    glow(cr, 488, 188, 26, withAlpha(palette::eyeGlow, 0.6));
    ellipsePath(cr, 488, 188, 11, 7);
    outlined(cr, palette::eyeGlow, 2);
    ellipsePath(cr, 486, 188, 2.5, 6);
    fillWith(cr, outline);
    cairo_move_to(cr, 466, 170);
    cairo_curve_to(cr, 480, 160, 498, 166, 512, 176);
    strokeWith(cr, outline, 5);

    // The hat: a wide brim and a tall crooked cone with a buckled band.
    ellipsePath(cr, 520, 140, 120, 18);
    outlined(cr, hex(0x1a1030), 4);
    cairo_move_to(cr, 452, 134);
    cairo_curve_to(cr, 470, 80, 470, 40, 420, 14);
    cairo_curve_to(cr, 500, 26, 540, 60, 596, 134);
    cairo_close_path(cr);
    outlined(cr, hex(0x1a1030), 4);
    cairo_move_to(cr, 456, 122);
    cairo_curve_to(cr, 500, 114, 550, 114, 592, 124);
    strokeWith(cr, palette::crimson, 12);
    cairo_rectangle(cr, 508, 108, 18, 18);
    strokeWith(cr, palette::gold, 3.5);
    cairo_move_to(cr, 470, 70);
    cairo_curve_to(cr, 476, 90, 472, 110, 468, 118);
    strokeWith(cr, withAlpha(palette::robeLight, 0.8), 2);

    // The hand reaching over the flock, long nails first.
    cairo_move_to(cr, 470, 420);
    cairo_curve_to(cr, 440, 410, 410, 400, 380, 402);
    for (int finger = 0; finger < 4; ++finger) {
        const double fy = 382 + finger * 12;
        cairo_line_to(cr, 360, fy + 4);
        cairo_curve_to(cr, 330, fy, 304 - finger * 4, fy + 6, 290 - finger * 4, fy + 10);
        cairo_curve_to(cr, 306 - finger * 4, fy + 12, 332, fy + 10, 362, fy + 12);
    }
    cairo_line_to(cr, 380, 436);
    cairo_curve_to(cr, 410, 444, 440, 446, 470, 450);
    cairo_close_path(cr);
    outlined(cr, palette::witchGreen, 3.5);
    for (int finger = 0; finger < 4; ++finger) {
        const double fy = 382 + finger * 12;
        cairo_move_to(cr, 300 - finger * 4, fy + 9);
        cairo_line_to(cr, 274 - finger * 4, fy + 14);
        cairo_line_to(cr, 296 - finger * 4, fy + 13);
        cairo_close_path(cr);
        outlined(cr, palette::blood, 1.5);
    }
    cairo_move_to(cr, 470, 420);
    cairo_line_to(cr, 520, 400);
    cairo_line_to(cr, 540, 480);
    cairo_line_to(cr, 470, 480);
    cairo_close_path(cr);
    outlined(cr, palette::robe, 4);
}

}  // namespace mediagen
