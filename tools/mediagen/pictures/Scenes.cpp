// The two full-screen backdrops: the moonlit castle that fades in after the
// eyes, and the night sky with the blood moon behind the bat swarm.
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

namespace {

// A lit gothic window: pointed arch, warm light, glow around it.
void window(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    if (lit) glow(cr, x + w / 2, y + h / 2, h * 1.5, withAlpha(palette::ember, 0.3));
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + w * 0.6);
    cairo_curve_to(cr, x, y + w * 0.2, x + w * 0.3, y, x + w / 2, y - w * 0.2);
    cairo_curve_to(cr, x + w * 0.7, y, x + w, y + w * 0.2, x + w, y + w * 0.6);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    if (lit) {
        fillWithPattern(cr, linearGradient(0, y, 0, y + h, {{0, palette::flameCore},
                                                            {1, {palette::flame.r, palette::flame.g * 0.8, palette::flame.b}}}));
        // The mullion: a dark cross through the light.
        cairo_move_to(cr, x + w / 2, y - w * 0.1);
        cairo_line_to(cr, x + w / 2, y + h);
        cairo_move_to(cr, x, y + h * 0.55);
        cairo_line_to(cr, x + w, y + h * 0.55);
        strokeWith(cr, hex(0x3a1808), std::max(0.8, w * 0.14));
    } else {
        fillWith(cr, hex(0x02020a));
    }
}

// A tower: straight walls from `bottom` up to `top`, a pointed roof of
// `roof` pixels above them, a little pennant on a staff at the tip.
void tower(cairo_t* cr, double x, double width, double top, double bottom, double roof, const Colour& wall) {
    cairo_rectangle(cr, x, top, width, bottom - top);
    fillWith(cr, wall);
    // The overhanging conical roof.
    cairo_move_to(cr, x - width * 0.18, top + 2);
    cairo_line_to(cr, x + width / 2, top - roof);
    cairo_line_to(cr, x + width * 1.18, top + 2);
    cairo_close_path(cr);
    fillWith(cr, wall);
    // Moonlight on the roof's right slope and the wall's right edge.
    cairo_move_to(cr, x + width / 2, top - roof);
    cairo_line_to(cr, x + width * 1.18, top + 2);
    strokeWith(cr, withAlpha(palette::rimLight, 0.8), 1.2);
    // The wall's lit edge stops at the curtain wall's top (row 250), where
    // the tower meets the wall in front of it.
    if (top + 3 < 250) {
        cairo_move_to(cr, x + width - 0.6, top + 3);
        cairo_line_to(cr, x + width - 0.6, std::min(bottom, 250.0));
        strokeWith(cr, withAlpha(palette::rimLight, 0.5), 1.2);
    }
    // The pennant on its staff: the staff stands on the roof's tip and
    // catches the moonlight, so the flag is seen to fly from the roof.
    const double px = x + width / 2, tip = top - roof;
    cairo_move_to(cr, px, tip + 3);
    cairo_line_to(cr, px, tip - 13);
    strokeWith(cr, hex(0x5a5f8c), 1.4);
    cairo_arc(cr, px, tip - 13.5, 1.4, 0, 2 * M_PI);
    fillWith(cr, palette::gold);
    cairo_move_to(cr, px + 0.6, tip - 12);
    cairo_curve_to(cr, px + 6, tip - 14, px + 9, tip - 9, px + 14, tip - 10);
    cairo_curve_to(cr, px + 10, tip - 7, px + 6, tip - 8, px + 0.6, tip - 5);
    cairo_close_path(cr);
    fillVertical(cr, tip - 14, palette::crimson, tip - 5, palette::blood);
}

// Battlements along the top of a wall.
void battlements(cairo_t* cr, double x, double width, double top, const Colour& wall) {
    for (double bx = x; bx < x + width - 3; bx += 8) {
        cairo_rectangle(cr, bx, top - 6, 5, 7);
    }
    fillWith(cr, wall);
}

}  // namespace

void paintCastle(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(1847);
    const double moonX = 470, moonY = 118, moonR = 54;
    shapes::skyGradient(canvas, palette::nightTop, palette::nightMid, palette::duskRed, 420);
    shapes::stars(cr, random, 240, 640, 330, moonX, moonY, moonR * 1.6);
    shapes::moon(cr, moonX, moonY, moonR, palette::moon, palette::moonHalo);
    // Clouds drifting across the moon's lower half and the sky beside it.
    shapes::cloudBand(canvas, random, 520, 152, 260, 13, hex(0x231d38, 0.92), hex(0x8d88b0, 0.75));
    shapes::cloudBand(canvas, random, 150, 90, 220, 7, hex(0x1a1630, 0.85), hex(0x5d5a82, 0.6));
    shapes::cloudBand(canvas, random, 400, 215, 300, 8, hex(0x2a2040, 0.8), hex(0x6a5a8a, 0.55));

    // Far mountains, then nearer hills, each darker, mist between them.
    shapes::ridge(cr, random, 640, 480, 318, 5, 9, hex(0x241d44));
    shapes::mist(canvas, random, 320, 350, hex(0x8a86c0, 0.22));
    shapes::ridge(cr, random, 640, 480, 352, 4, 7, hex(0x15122c));

    // The cliff the castle stands on.
    const Colour wall = hex(0x0c0b18);
    polygonPath(cr, {{40, 480}, {70, 360}, {92, 330}, {110, 318}, {380, 312}, {392, 330}, {405, 350}, {430, 400}, {452, 480}});
    fillWith(cr, hex(0x0e0c1c));
    for (int i = 0; i < 9; ++i) {  // rock ledges catching the moonlight
        const double y = 330 + i * 16;
        cairo_move_to(cr, 392 + i * 5, y);
        cairo_line_to(cr, 402 + i * 6 + random.range(0, 8), y + random.range(4, 10));
    }
    strokeWith(cr, withAlpha(palette::rimLight, 0.45), 1.2);

    // The castle: a keep, towers of several heights, a curtain wall.
    cairo_rectangle(cr, 100, 250, 290, 66);  // curtain wall
    fillWith(cr, wall);
    battlements(cr, 100, 290, 250, wall);
    cairo_rectangle(cr, 160, 170, 110, 90);  // the keep
    fillWith(cr, wall);
    battlements(cr, 160, 110, 170, wall);
    tower(cr, 118, 40, 110, 316, 62, wall);
    tower(cr, 272, 26, 140, 316, 56, wall);
    tower(cr, 330, 36, 190, 316, 48, wall);
    tower(cr, 200, 22, 140, 175, 38, wall);
    tower(cr, 92, 22, 225, 316, 30, wall);
    // Moonlight along the keep's right edge and the wall tops.
    cairo_move_to(cr, 269.4, 172);
    cairo_line_to(cr, 269.4, 258);
    cairo_move_to(cr, 100, 251);
    cairo_line_to(cr, 390, 251);
    strokeWith(cr, withAlpha(palette::rimLight, 0.5), 1.0);

    // Lit and dark windows, the brightest things after the moon.
    const struct { double x, y, w, h; bool lit; } windows[] = {
        {130, 130, 7, 14, true}, {130, 170, 7, 14, false}, {130, 210, 7, 14, true}, {278, 160, 6, 12, true},
        {278, 200, 6, 12, false}, {341, 210, 7, 13, true}, {341, 250, 7, 13, true}, {178, 190, 8, 16, true},
        {198, 190, 8, 16, false}, {218, 190, 8, 16, true}, {240, 190, 8, 16, true}, {207, 150, 6, 11, true},
        {98, 245, 5, 10, true},  {150, 275, 6, 11, false}, {230, 272, 6, 11, true}, {300, 276, 6, 11, true},
    };
    for (const auto& w : windows) window(cr, w.x, w.y, w.w, w.h, w.lit);
    // The rose window of the keep's hall.
    glow(cr, 214, 232, 20, withAlpha(palette::ember, 0.4));
    cairo_arc(cr, 214, 232, 9, 0, 2 * M_PI);
    fillWith(cr, palette::flame);
    for (int spoke = 0; spoke < 8; ++spoke) {
        const double a = spoke * M_PI / 4;
        cairo_move_to(cr, 214, 232);
        cairo_line_to(cr, 214 + std::cos(a) * 9, 232 + std::sin(a) * 9);
    }
    cairo_arc(cr, 214, 232, 9, 0, 2 * M_PI);
    strokeWith(cr, hex(0x3a1808), 1.2);

    // Bats crossing the moon: the hovering bat's kind, small and far.
    const double bats[][4] = {{440, 100, 22, 0.4}, {500, 128, 15, -0.3}, {468, 150, 12, 0.7}, {395, 80, 11, 0.1}};
    for (const auto& b : bats) shapes::bat(cr, b[0], b[1], b[2], b[3]);

    // Mist at the foot of the cliff, then the graveyard hill in front.
    shapes::mist(canvas, random, 370, 420, hex(0x9a96d0, 0.25));
    cairo_move_to(cr, 0, 480);
    cairo_line_to(cr, 0, 440);
    cairo_curve_to(cr, 160, 425, 320, 432, 420, 412);
    cairo_curve_to(cr, 500, 398, 590, 404, 640, 396);
    cairo_line_to(cr, 640, 480);
    cairo_close_path(cr);
    fillWith(cr, hex(0x07060e));
    // Tombstones and crosses on the hill.
    const double graves[][3] = {{450, 408, 0}, {478, 404, 1}, {505, 401, 0}, {530, 402, 1}, {420, 414, 1}};
    for (const auto& g : graves) {
        if (g[2] == 0) {
            cairo_move_to(cr, g[0] - 6, g[1] + 4);
            cairo_line_to(cr, g[0] - 6, g[1] - 10);
            cairo_arc(cr, g[0], g[1] - 10, 6, M_PI, 2 * M_PI);
            cairo_line_to(cr, g[0] + 6, g[1] + 4);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, g[0] - 1.5, g[1] - 18, 3, 22);
            cairo_rectangle(cr, g[0] - 6, g[1] - 13, 12, 3);
        }
        fillWith(cr, hex(0x07060e));
    }
    // The dead tree on the right, reaching across the moonlit sky.
    shapes::deadTree(cr, random, 590, 410, 70, -0.15, 9, 6, hex(0x050409));
    shapes::deadTree(cr, random, 596, 404, 40, 0.5, 5, 4, hex(0x050409));
}

void paintBatBackdrop(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(9113);
    const double moonX = 330, moonY = 318, moonR = 112;
    shapes::skyGradient(canvas, hex(0x070616), hex(0x1c1640), hex(0x6a1e36), 430);
    shapes::stars(cr, random, 260, 640, 300, moonX, moonY, moonR * 1.4);
    // A huge blood moon rising behind the hills.
    shapes::moon(cr, moonX, moonY, moonR, hex(0xf0a060), hex(0xc8402a));
    shapes::cloudBand(canvas, random, 300, 272, 420, 12, hex(0x2a1028, 0.9), hex(0xd07050, 0.6));
    shapes::cloudBand(canvas, random, 420, 330, 300, 7, hex(0x2a1028, 0.85), hex(0xc06048, 0.5));
    shapes::cloudBand(canvas, random, 120, 160, 260, 6, hex(0x1c1434, 0.8), hex(0x6a4a7a, 0.45));
    shapes::ridge(cr, random, 640, 480, 392, 4, 8, hex(0x1c0c20));
    shapes::mist(canvas, random, 395, 420, hex(0xd06a6a, 0.18));
    // A forest of spiky pines along the bottom.
    const Colour forest = hex(0x09050c);
    cairo_rectangle(cr, 0, 440, 640, 40);
    fillWith(cr, forest);
    for (double x = -10; x < 660; x += random.range(9, 17)) {
        const double h = random.range(30, 70);
        const double w = h * 0.28;
        cairo_move_to(cr, x - w, 446);
        for (int tier = 0; tier < 5; ++tier) {
            const double ty = 446 - h * (tier + 1) / 5.0;
            const double tw = w * (1.0 - tier / 5.0);
            cairo_line_to(cr, x - tw * 0.45, ty + 3);
            cairo_line_to(cr, x - tw * 0.8, ty + 4);
        }
        cairo_line_to(cr, x, 446 - h - 4);
        for (int tier = 4; tier >= 0; --tier) {
            const double ty = 446 - h * (tier + 1) / 5.0;
            const double tw = w * (1.0 - tier / 5.0);
            cairo_line_to(cr, x + tw * 0.8, ty + 4);
            cairo_line_to(cr, x + tw * 0.45, ty + 3);
        }
        cairo_line_to(cr, x + w, 446);
        cairo_close_path(cr);
        fillWith(cr, forest);
    }
    // A ruined chapel's spire on the right.
    polygonPath(cr, {{548, 450}, {548, 352}, {562, 300}, {576, 352}, {576, 450}});
    fillWith(cr, forest);
    cairo_rectangle(cr, 560.5, 282, 3, 18);
    cairo_rectangle(cr, 556, 288, 12, 3);
    fillWith(cr, forest);
    window(cr, 557, 372, 10, 20, true);
}

}  // namespace mediagen
