// The witches: the small one of the flock, flying right on her broom with
// her cat, and the big one leaning into the picture over the flock. Both are
// painted as the castle and the night are, with no outline: shapes read by
// their light, a cool moonlit rim above and a violet shadow below.
#include "common/Random.h"
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace mediagen {

namespace {

const Colour smallSkin = hex(0x8fb84e);  // the flock's skin, as the big witch's
const Colour catFur = hex(0x16101c);

// Paints the current path as one small figure part: a thin moonlit rim, a
// shallow shadow.
void part(Canvas& canvas, const Colour& fill) { shapes::painted(canvas, fill, 1.0, 3.0, 0.8, 0.55); }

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
    for (int pass = 0; pass < 2; ++pass)
        for (int straw = 0; straw < 12; ++straw) {
            const double spread = (straw - 5.5) * 2.6;
            cairo_move_to(cr, 50, 80 + spread * 0.15);
            cairo_curve_to(cr, 34, 80 + spread * 0.6, 20, 80 + spread, 6, 80 + spread * 1.5);
            strokeWith(cr, pass == 0 ? hex(0x5a3c18) : mix(hex(0xd8a850), hex(0x8a6428), straw / 11.0),
                       pass == 0 ? 3.0 : 1.4);
        }
    shapes::limbPath(cr, {{48, 80, 2.4}, {214, 62, 1.8}});
    part(canvas, hex(0x6a4020));
    cairo_rectangle(cr, 47, 73, 6, 14);
    part(canvas, palette::blood);

    // The cat riding at the back, tail up.
    ellipsePath(cr, 74, 70, 10, 7);
    ellipsePath(cr, 82, 60, 6.5, 6);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 82 + side * 2, 56);
        cairo_line_to(cr, 82 + side * 5, 50);
        cairo_line_to(cr, 82 + side * 6, 57);
        cairo_close_path(cr);
    }
    part(canvas, catFur);
    shapes::limbPath(cr, {{65, 68, 1.6}, {56, 58, 1.4}, {54, 48, 1.3}, {50, 44, 1.1}});
    part(canvas, catFur);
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
    shapes::paintedGradient(canvas, 80, 28, palette::robeLight, 110, 70, mix(palette::robe, palette::ink, 0.4), 1.2,
                            4);
    cairo_move_to(cr, 130, 42);
    cairo_curve_to(cr, 110, 38, 92, 36, 76, 38);
    strokeWith(cr, withAlpha(palette::ink, 0.4), 1.6);  // a fold

    // The leg in its striped stocking and the pointed boot.
    shapes::limbPath(cr, {{124, 74, 3.4}, {150, 80, 3.2}, {158, 96, 3.0}});
    part(canvas, hex(0x1c1224));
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
        strokeWith(cr, mix(palette::crimson, palette::blood, 0.4), 5);
    }
    cairo_move_to(cr, 154, 94);
    cairo_curve_to(cr, 162, 92, 170, 98, 178, 94);
    cairo_curve_to(cr, 180, 92, 182, 96, 178, 100);
    cairo_line_to(cr, 154, 102);
    cairo_close_path(cr);
    part(canvas, hex(0x2a1c34));

    // The body leaning into the wind and the arm on the broom.
    cairo_move_to(cr, 116, 78);
    cairo_curve_to(cr, 120, 58, 130, 44, 146, 38);
    cairo_line_to(cr, 156, 48);
    cairo_curve_to(cr, 146, 60, 140, 72, 138, 80);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 130, 40, palette::robeLight, 140, 80, mix(palette::robe, palette::ink, 0.3), 1.2,
                            4);
    shapes::limbPath(cr, {{148, 46, 3.4}, {164, 57, 3.0}, {175, 65, 2.6}});
    part(canvas, palette::robe);
    ellipsePath(cr, 179, 66, 4.5, 3.8);
    part(canvas, smallSkin);

    // Hair flying back, the green face in profile, the hat.
    for (int strand = 0; strand < 5; ++strand) {
        cairo_move_to(cr, 146, 30 + strand * 2.5);
        cairo_curve_to(cr, 128, 28 + strand * 4, 118, 36 + strand * 3, 100, 32 + strand * 4.5);
        strokeWith(cr, strand % 2 ? hex(0xb8481c) : hex(0xe07038), 2.2);
    }
    cairo_move_to(cr, 148, 22);
    cairo_curve_to(cr, 156, 18, 164, 22, 166, 28);
    cairo_curve_to(cr, 172, 30, 180, 34, 182, 38);   // the hooked nose
    cairo_curve_to(cr, 176, 38, 170, 36, 166, 36);
    cairo_curve_to(cr, 168, 42, 166, 48, 160, 50);   // chin
    cairo_curve_to(cr, 152, 48, 146, 40, 146, 32);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 150, 24, smallSkin, 164, 50, hex(0x3f5a2a), 1.2, 3);
    cairo_arc(cr, 174, 34, 1.2, 0, 2 * M_PI);          // wart
    fillWith(cr, hex(0x4a6a28));
    glow(cr, 160, 28, 4, withAlpha(palette::eyeGlow, 0.6));
    cairo_arc(cr, 160, 28, 1.6, 0, 2 * M_PI);
    fillWith(cr, palette::eyeGlow);
    cairo_move_to(cr, 158, 42);
    cairo_curve_to(cr, 161, 44, 164, 43, 166, 41);
    strokeWith(cr, hex(0x1c2410), 1.0);
    // Hat: the brim across the head and a cone bent back by the wind.
    cairo_move_to(cr, 140, 21);
    cairo_curve_to(cr, 136, 8, 122, 4, 104, 4);
    cairo_curve_to(cr, 122, 10, 150, 8, 164, 20);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 110, 4, hex(0x3a2858), 160, 20, hex(0x1c1230), 1.2, 3);
    cairo_move_to(cr, 143, 18);
    cairo_line_to(cr, 161, 18);
    strokeWith(cr, mix(palette::blood, palette::crimson, 0.5), 2.6);
    cairo_rectangle(cr, 149, 15.5, 5, 5);
    strokeWith(cr, palette::gold, 1.2);
    ellipsePath(cr, 154, 22, 22, 4.5);
    shapes::paintedGradient(canvas, 134, 20, hex(0x3a2858), 176, 24, hex(0x1c1230), 1.2, 2);
}

namespace {

const Colour skin = hex(0x8fb84e);       // lit witch skin, a sickly green
const Colour skinShade = hex(0x3f5a2a);  // skin turned from the light
const Colour nail = hex(0x24121c);       // long dark nails

// One finger of the big witch's hand: from the knuckle at (x, y), pointing
// at `angle` (radians, screen coordinates), each of its three bones
// `lengths` long and bent `curl` radians further down than the one before,
// with a long curved nail.
struct Finger {
    double x, y;        // knuckle, pixels
    double angle;       // first bone's direction, radians
    double lengths[3];  // bones, pixels
    double curl;        // bend at each joint, radians
    double radius;      // at the knuckle, pixels
};

std::vector<shapes::Joint> fingerJoints(const Finger& f) {
    std::vector<shapes::Joint> joints{{f.x, f.y, f.radius}};
    double x = f.x, y = f.y, a = f.angle;
    const double radii[3] = {f.radius * 0.78, f.radius * 0.7, f.radius * 0.55};
    for (int bone = 0; bone < 3; ++bone) {
        x += std::cos(a) * f.lengths[bone];
        y += std::sin(a) * f.lengths[bone];
        joints.push_back({x, y, radii[bone]});
        a -= f.curl;
    }
    return joints;
}

// A nail from a fingertip, hooked further the way the finger curls.
void clawNail(Canvas& canvas, const shapes::Joint& tip, double angle, double length, double curl) {
    cairo_t* cr = canvas.cr;
    const double c = std::cos(angle), s = std::sin(angle), n = tip.r * 0.9;
    const double ex = tip.x + c * length - s * length * curl, ey = tip.y + s * length + c * length * curl;
    cairo_move_to(cr, tip.x + s * n, tip.y - c * n);
    cairo_curve_to(cr, tip.x + c * length * 0.6 + s * n * 0.6, tip.y + s * length * 0.6 - c * n * 0.6, ex - s * 1.5,
                   ey + c * 1.5, ex, ey);
    cairo_curve_to(cr, tip.x + c * length * 0.5 - s * n * 0.4, tip.y + s * length * 0.5 + c * n * 0.4,
                   tip.x - s * n, tip.y + c * n, tip.x - s * n, tip.y + c * n);
    cairo_close_path(cr);
    shapes::painted(canvas, nail, 1.2, 2, 0.9, 0.5);
}

}  // namespace

void paintWitchBig(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const Colour robeDark = mix(palette::robe, palette::ink, 0.35);
    const Colour hatColour = hex(0x1c1230);

    // Wild hair behind everything, grey streaks among the red.
    Random random(1031);
    for (int strand = 0; strand < 46; ++strand) {
        const double y = 140 + strand * 4.2 + random.range(-3, 3);
        const double reach = random.range(40, 120);
        cairo_move_to(cr, 522, y - 20);
        cairo_curve_to(cr, 580, y + random.range(-10, 10), 560 + strand * 1.2, y + 40, 600 + reach * 0.4,
                       y + 30 + reach);
        const Colour c = strand % 5 == 0 ? hex(0x8c8494) : mix(hex(0xb8481c), hex(0x5a1c10), random.uniform());
        strokeWith(cr, withAlpha(c, random.range(0.65, 1.0)), random.range(2.0, 4.5));
    }
    for (int strand = 0; strand < 14; ++strand) {
        const double y = 150 + strand * 12;
        cairo_move_to(cr, 530, y - 14);
        cairo_curve_to(cr, 574, y, 566 + strand * 2, y + 34, 610 + (strand % 3) * 7, y + 64);
        strokeWith(cr, withAlpha(hex(0xf09060), 0.35), 1.2);  // moonlit strands on top
    }

    // A scrawny neck under the jaw.
    cairo_move_to(cr, 486, 286);
    cairo_curve_to(cr, 492, 306, 494, 320, 490, 336);
    cairo_line_to(cr, 548, 336);
    cairo_curve_to(cr, 540, 300, 540, 270, 536, 250);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 480, 0, mix(skin, skinShade, 0.35), 550, 0, skinShade, 2, 8);
    cairo_move_to(cr, 500, 300);
    cairo_curve_to(cr, 506, 314, 508, 324, 506, 334);
    strokeWith(cr, withAlpha(skinShade, 0.7), 2.5);  // a tendon

    // Robe and shoulders rising from the bottom right corner, a high collar.
    cairo_move_to(cr, 640, 480);
    cairo_line_to(cr, 400, 480);
    cairo_curve_to(cr, 404, 410, 440, 344, 488, 318);
    cairo_curve_to(cr, 520, 302, 590, 292, 640, 300);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 430, 310, palette::robeLight, 640, 480, robeDark, 3, 18);
    for (int fold = 0; fold < 5; ++fold) {  // folds falling from the shoulder
        const double x = 470 + fold * 34;
        cairo_move_to(cr, x + 10, 330 + fold * 2);
        cairo_curve_to(cr, x + 4, 380, x + 14, 430, x + 6, 480);
        strokeWith(cr, withAlpha(palette::ink, 0.25), 9);
        cairo_move_to(cr, x + 2, 334 + fold * 2);
        cairo_curve_to(cr, x - 4, 384, x + 6, 432, x - 2, 480);
        strokeWith(cr, withAlpha(palette::robeLight, 0.35), 2);
    }
    // The pendant: a little skull on a chain.
    cairo_move_to(cr, 488, 326);
    cairo_curve_to(cr, 504, 376, 546, 386, 578, 316);
    strokeWith(cr, withAlpha(palette::gold, 0.85), 1.6);
    ellipsePath(cr, 530, 382, 10, 11);
    shapes::painted(canvas, palette::boneShade, 1.5, 4);
    cairo_arc(cr, 526, 380, 2.6, 0, 2 * M_PI);
    cairo_arc(cr, 534, 380, 2.6, 0, 2 * M_PI);
    fillWith(cr, palette::ink);

    // The face in profile, looking left at the flock: a bony brow, a hooked
    // nose, a sunken cheek, a jutting chin.
    cairo_move_to(cr, 524, 138);
    cairo_curve_to(cr, 488, 134, 462, 150, 458, 176);          // forehead to the brow
    cairo_curve_to(cr, 456, 186, 448, 190, 440, 196);          // bridge of the nose
    cairo_curve_to(cr, 410, 212, 378, 232, 358, 256);          // down the nose to its hook
    cairo_curve_to(cr, 356, 262, 364, 262, 372, 258);
    cairo_curve_to(cr, 396, 250, 424, 242, 440, 240);          // under it
    cairo_curve_to(cr, 446, 236, 452, 244, 450, 250);          // nostril wing
    cairo_curve_to(cr, 444, 256, 446, 262, 452, 266);          // upper lip to the mouth corner
    cairo_curve_to(cr, 440, 276, 418, 292, 404, 318);          // lower lip to the chin
    cairo_curve_to(cr, 406, 326, 416, 326, 430, 322);          // the chin's point
    cairo_curve_to(cr, 462, 314, 490, 298, 512, 286);          // jaw
    cairo_curve_to(cr, 548, 266, 562, 214, 550, 166);          // the back of the cheek, the ear
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 380, 200, skin, 560, 260, skinShade, 3, 10);
    // Modelling: the sunken cheek, the socket under the brow, the lit nose ridge.
    glow(cr, 490, 250, 40, withAlpha(skinShade, 0.55));
    glow(cr, 484, 190, 26, withAlpha(hex(0x1c2410), 0.6));
    cairo_move_to(cr, 450, 198);
    cairo_curve_to(cr, 420, 214, 392, 232, 366, 254);
    strokeWith(cr, withAlpha(hex(0xd8f0a0), 0.35), 3);
    cairo_move_to(cr, 462, 172);
    cairo_curve_to(cr, 476, 164, 500, 166, 516, 178);
    strokeWith(cr, withAlpha(hex(0xc8e890), 0.45), 3);                // the brow bone catches the moon
    for (int line = 0; line < 2; ++line) {  // crow's feet
        cairo_move_to(cr, 506, 196 + line * 8);
        cairo_curve_to(cr, 512, 198 + line * 9, 516, 201 + line * 10, 519, 204 + line * 12);
    }
    strokeWith(cr, withAlpha(skinShade, 0.6), 1.2);
    cairo_move_to(cr, 446, 250);  // the fold from the nostril to the chin
    cairo_curve_to(cr, 470, 256, 488, 262, 494, 284);
    strokeWith(cr, withAlpha(skinShade, 0.8), 1.6);
    // The mouth: a thin dark grin with two crooked teeth.
    cairo_move_to(cr, 450, 266);
    cairo_curve_to(cr, 468, 276, 488, 270, 500, 254);
    cairo_curve_to(cr, 488, 266, 468, 274, 450, 266);
    strokeWith(cr, hex(0x1a0a10), 3);
    for (auto [tx, tilt] : {std::pair{462.0, 1.0}, std::pair{478.0, -1.5}}) {
        cairo_move_to(cr, tx, 270);
        cairo_line_to(cr, tx + tilt + 2, 281);
        cairo_line_to(cr, tx + 5, 270);
        cairo_close_path(cr);
        fillWith(cr, mix(palette::bone, palette::boneShade, 0.4));
    }
    // Warts.
    for (auto [wx, wy, r] : {std::tuple{394.0, 236.0, 4.5}, std::tuple{428.0, 300.0, 3.5}}) {
        cairo_arc(cr, wx, wy, r, 0, 2 * M_PI);
        shapes::painted(canvas, hex(0x6a8a38), 1, 2);
    }
    // The nostril.
    ellipsePath(cr, 440, 236, 5, 2.5);
    fillWith(cr, withAlpha(hex(0x1c2410), 0.7));
    // The eye: deep in its socket, glowing, a slit pupil, a heavy lid.
    glow(cr, 486, 190, 30, withAlpha(palette::eyeGlow, 0.5));
    cairo_move_to(cr, 474, 190);
    cairo_curve_to(cr, 480, 182, 494, 182, 500, 189);
    cairo_curve_to(cr, 494, 196, 480, 197, 474, 190);
    cairo_close_path(cr);
    cairo_pattern_t* iris = cairo_pattern_create_radial(486, 190, 1, 486, 190, 13);
    cairo_pattern_add_color_stop_rgb(iris, 0, 1.0, 0.97, 0.7);
    cairo_pattern_add_color_stop_rgb(iris, 1, palette::ember.r, palette::ember.g, palette::ember.b);
    cairo_set_source(cr, iris);
    cairo_fill(cr);
    cairo_pattern_destroy(iris);
    ellipsePath(cr, 485, 190, 1.4, 5);
    fillWith(cr, hex(0x140400));
    cairo_move_to(cr, 470, 188);
    cairo_curve_to(cr, 478, 178, 496, 178, 504, 188);
    strokeWith(cr, withAlpha(hex(0x1c2410), 0.9), 3);

    // The hat: a wide brim and a tall crooked cone with a buckled band.
    cairo_move_to(cr, 450, 132);
    cairo_curve_to(cr, 470, 82, 468, 44, 416, 12);
    cairo_curve_to(cr, 452, 20, 500, 40, 530, 80);
    cairo_curve_to(cr, 550, 104, 576, 122, 598, 132);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 420, 40, hex(0x3a2858), 600, 140, hatColour, 3, 16);
    cairo_move_to(cr, 462, 92);
    cairo_curve_to(cr, 492, 96, 520, 94, 540, 100);
    strokeWith(cr, withAlpha(palette::ink, 0.5), 3);  // a crease in the cone
    cairo_move_to(cr, 454, 126);
    cairo_curve_to(cr, 500, 116, 550, 116, 594, 128);
    cairo_line_to(cr, 590, 112);
    cairo_curve_to(cr, 550, 102, 500, 102, 458, 112);
    cairo_close_path(cr);
    shapes::painted(canvas, mix(palette::blood, palette::ink, 0.2), 1.5, 6);
    cairo_rectangle(cr, 510, 106, 16, 18);
    strokeWith(cr, withAlpha(palette::gold, 0.9), 3);
    ellipsePath(cr, 516, 142, 124, 16);
    shapes::paintedGradient(canvas, 400, 130, hex(0x3a2858), 640, 150, hatColour, 2.5, 10);

    // The arm: the bony wrist, then the wide sleeve falling from the
    // shoulder over it, its ragged cuff open toward the flock.
    shapes::limbPath(cr, {{420, 402, 11}, {384, 399, 9.5}, {362, 398, 11}});
    shapes::paintedGradient(canvas, 360, 390, skin, 400, 410, skinShade, 2, 5);
    cairo_move_to(cr, 512, 330);
    cairo_curve_to(cr, 480, 350, 446, 366, 404, 380);              // top of the sleeve
    cairo_curve_to(cr, 394, 384, 384, 384, 378, 388);              // the cuff's upper lip
    cairo_curve_to(cr, 382, 404, 384, 420, 380, 436);              // the open cuff
    cairo_line_to(cr, 392, 430);
    cairo_line_to(cr, 396, 446);
    cairo_line_to(cr, 410, 436);
    cairo_line_to(cr, 418, 454);
    cairo_curve_to(cr, 446, 452, 474, 440, 496, 424);              // the hanging underside
    cairo_curve_to(cr, 520, 408, 530, 380, 524, 346);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 380, 380, palette::robeLight, 520, 440, robeDark, 3, 12);
    for (int fold = 0; fold < 2; ++fold) {  // folds hanging from the sleeve's top
        cairo_move_to(cr, 480 - fold * 44, 352 + fold * 14);
        cairo_curve_to(cr, 470 - fold * 44, 384 + fold * 8, 462 - fold * 40, 412 + fold * 4, 446 - fold * 34,
                       446 - fold * 4);
        strokeWith(cr, withAlpha(palette::ink, 0.28), 9);
    }
    cairo_move_to(cr, 500, 340);
    cairo_curve_to(cr, 470, 356, 440, 370, 404, 384);
    strokeWith(cr, withAlpha(palette::robeLight, 0.5), 3);  // the moon along the sleeve's top
    // The back of the hand, knuckles raised.
    cairo_move_to(cr, 376, 388);
    cairo_curve_to(cr, 362, 382, 346, 378, 334, 380);
    cairo_curve_to(cr, 326, 384, 326, 392, 325, 398);
    cairo_curve_to(cr, 324, 404, 326, 410, 330, 416);
    cairo_curve_to(cr, 344, 420, 362, 416, 376, 410);
    cairo_close_path(cr);
    shapes::paintedGradient(canvas, 340, 380, skin, 376, 418, skinShade, 2.5, 6);
    // The thumb under the hand, reaching forward.
    const Finger thumb{356, 413, M_PI - 0.75, {17, 15, 5}, -0.45, 7.5};
    // Four fingers fanning out and curling down like a claw.
    const Finger fingers[] = {
        {336, 386, M_PI + 0.30, {26, 20, 15}, 0.42, 7.2},
        {331, 395, M_PI + 0.10, {30, 22, 16}, 0.46, 7.2},
        {331, 404, M_PI - 0.08, {27, 20, 15}, 0.5, 6.8},
        {334, 412, M_PI - 0.26, {21, 16, 12}, 0.55, 6.0},
    };
    auto drawFinger = [&](const Finger& f) {
        const std::vector<shapes::Joint> joints = fingerJoints(f);
        shapes::limbPath(cr, joints);
        shapes::paintedGradient(canvas, f.x, f.y, skin, joints.back().x, joints.back().y, mix(skin, skinShade, 0.5), 2, 4);
        // Knuckles and joints catch the light.
        for (size_t j = 0; j + 1 < joints.size(); ++j)
            glow(cr, joints[j].x - 1, joints[j].y - joints[j].r * 0.45, joints[j].r * 0.9,
                 withAlpha(hex(0xe0f4b0), 0.45));
        double a = f.angle - 3 * f.curl;
        clawNail(canvas, joints.back(), a, 18 + f.lengths[0] * 0.25, f.curl > 0 ? 0.35 : -0.35);
    };
    drawFinger(fingers[3]);
    drawFinger(fingers[2]);
    drawFinger(thumb);
    drawFinger(fingers[1]);
    drawFinger(fingers[0]);
    // Tendons from the wrist to each knuckle.
    for (const Finger& f : fingers) {
        cairo_move_to(cr, 372, 396 + (f.y - 398) * 0.3);
        cairo_curve_to(cr, 360, 394 + (f.y - 398) * 0.6, 346, f.y, f.x + 6, f.y);
        strokeWith(cr, withAlpha(hex(0xd0eaa0), 0.35), 1.4);
    }
}

}  // namespace mediagen
