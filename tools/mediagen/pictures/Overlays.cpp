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

// A jagged bolt from (x, y) heading at `angle` (radians, 0 = straight
// down): short zigzag steps around a slowly wandering course, its width
// tapering from `width` to a thread; forks split off thinner and shorter.
// Adds each stroke (the trunk and every fork) to `strokes` as joints whose
// radius is half the width there.
void bolt(Random& random, double x, double y, double angle, double length, double width, int depth,
          std::vector<std::vector<shapes::Joint>>& strokes) {
    std::vector<shapes::Joint> line{{x, y, width / 2}};
    double travelled = 0, course = angle;
    while (travelled < length) {
        const double step = random.range(6, 15);
        course += random.range(-0.18, 0.18);
        course += (angle - course) * 0.15;  // the course wanders but keeps its heading
        const double zig = course + random.range(-0.75, 0.75);
        x += std::sin(zig) * step;
        y += std::cos(zig) * step;
        travelled += step;
        const double w = width * (1.0 - 0.85 * travelled / length);
        line.push_back({x, y, w / 2});
        if (depth > 0 && travelled < length * 0.8 && random.chance(0.09)) {
            const double side = random.chance(0.5) ? 1 : -1;
            bolt(random, x, y, course + side * random.range(0.45, 0.95), (length - travelled) * random.range(0.3, 0.55),
                 w * 0.5, depth - 1, strokes);
        }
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
    paintWithPattern(cr, radialGradient(320, 240, 250, 320, 240, 420, {{0, {0, 0, 0, 0}}, {1, {0.05, 0.02, 0.0, 0.28}}}));
}

void paintLightning(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // The sky goes white-blue for an instant, brightest where the bolt leaves
    // the clouds.
    paintWithPattern(cr, radialGradient(350, 20, 20, 350, 200, 560,
                                        {{0, {0.9, 0.94, 1.0, 0.55}}, {0.5, {0.6, 0.68, 0.95, 0.3}}, {1, {0.4, 0.45, 0.8, 0.16}}}));
    // The bolt: a wide soft glow, a narrower bright one, then the white core,
    // all along the same tapering strokes.
    Random random(77);
    std::vector<std::vector<shapes::Joint>> strokes;
    bolt(random, 350, -4, 0.12, 500, 7, 2, strokes);
    const struct {
        Colour colour;
        double grow;  // added to every radius, pixels
        int blur;     // pixels
    } passes[] = {{hex(0x6a8cff, 0.45), 9, 8}, {hex(0xa8c4ff, 0.8), 2.5, 2}, {hex(0xffffff), 0, 0}};
    for (const auto& pass : passes) {
        cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
        cairo_t* lc = cairo_create(layer);
        for (auto line : strokes) {
            for (shapes::Joint& j : line) j.r = j.r + pass.grow * (0.4 + j.r / 3.5);
            shapes::limbPath(lc, line);
        }
        fillWith(lc, pass.colour);
        cairo_destroy(lc);
        blurSurface(layer, pass.blur);
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(layer);
    }
}

namespace {

// One cubic segment of the right half of a shape symmetric about x = 320:
// control points and end point as (offset from the middle, row).
struct HalfCurve {
    double c1x, c1y, c2x, c2y, x, y;
};

// Adds the closed shape whose right half runs from (320, topY) through
// `right` back to the middle line; the left half is its mirror image.
void mirroredPath(cairo_t* cr, double topY, const std::vector<HalfCurve>& right) {
    cairo_move_to(cr, 320, topY);
    for (const HalfCurve& c : right) cairo_curve_to(cr, 320 + c.c1x, c.c1y, 320 + c.c2x, c.c2y, 320 + c.x, c.y);
    for (size_t i = right.size(); i-- > 0;) {
        const double startX = i ? right[i - 1].x : 0, startY = i ? right[i - 1].y : topY;
        const HalfCurve& c = right[i];
        cairo_curve_to(cr, 320 - c.c2x, c.c2y, 320 - c.c1x, c.c1y, 320 - startX, startY);
    }
    cairo_close_path(cr);
}

// The dome, the temples, the cheekbones and the upper jaw down to the
// roots of the upper teeth.
void craniumPath(cairo_t* cr) {
    mirroredPath(cr, 40, {{92, 40, 152, 92, 150, 188},      // dome
                          {148, 226, 126, 236, 126, 258},   // temple
                          {150, 270, 152, 300, 126, 314},   // cheekbone
                          {104, 322, 80, 318, 68, 326},     // under it
                          {60, 332, 58, 342, 56, 348},      // the upper jaw's side
                          {36, 352, 18, 350, 0, 352}});
}

// The lower jaw: the hinges behind the cheekbones, the angles of the jaw,
// the chin; its top edge carries the lower teeth, the mouth hanging open.
void mandiblePath(cairo_t* cr) {
    mirroredPath(cr, 396, {{24, 396, 46, 396, 58, 390},     // the top edge under the lower teeth
                           {74, 374, 86, 340, 94, 306},     // up to the hinge
                           {108, 308, 112, 332, 108, 362},  // the back of the jaw
                           {106, 392, 102, 410, 90, 424},   // its angle
                           {66, 446, 34, 456, 0, 454}});    // to the chin
}

// One tooth of a row.
struct Tooth {
    double width;   // pixels; 0 for a gap
    double length;  // crown, pixels; 0 for a tooth knocked out
    double tilt;    // the tip's shift outward, pixels
    double point;   // 0 a flat worn edge .. 1 a fang
};

// A row of teeth standing on row `gum` and growing `down` (+1) or up (-1),
// from the middle outward on each side (mirrored): the roots bared in the
// bone, the crowns bulging and worn, a dark gap between every two.
void teethRow(Canvas& canvas, double gum, int down, const std::vector<Tooth>& teeth, const Colour& enamel,
              const Colour& root) {
    cairo_t* cr = canvas.cr;
    for (int side : {-1, 1}) {
        double x = 320;
        for (const Tooth& t : teeth) {
            const double xc = x + side * t.width / 2;
            x += side * (t.width + 2.5);
            if (t.length <= 0) continue;
            const double w = t.width, tip = gum + down * t.length, bulge = gum + down * t.length * 0.35;
            const double tx = xc + side * t.tilt, flat = w * 0.32 * (1 - t.point) + 0.8;
            cairo_move_to(cr, xc - w * 0.34, gum - down * 12);
            cairo_curve_to(cr, xc - w * 0.42, gum, xc - w * 0.56, bulge, xc - w * 0.5, bulge);
            cairo_curve_to(cr, xc - w * 0.46, gum + down * t.length * 0.8, tx - flat - 1, tip, tx - flat, tip);
            cairo_line_to(cr, tx + flat, tip);
            cairo_curve_to(cr, tx + flat + 1, tip, xc + w * 0.46, gum + down * t.length * 0.8, xc + w * 0.5, bulge);
            cairo_curve_to(cr, xc + w * 0.56, bulge, xc + w * 0.42, gum, xc + w * 0.34, gum - down * 12);
            cairo_close_path(cr);
            const SavedPath tooth(cr);
            fillVertical(cr, gum - down * 12, root, tip, enamel);
            edgeLight(canvas, tooth, -3, -2, hex(0x1c1428, 0.75), 1);
            edgeLight(canvas, tooth, 1.5, 1.5, hex(0xfffaf0, 0.5), 0);
        }
    }
}

}  // namespace

// A skull flashing out of the dark: solid bone lit from the upper left, as
// the castle's moon and the witches are lit, with a cold rim and violet
// shadows, deep sockets where a red ember glows, the jaw hanging open.
void paintGhostSkull(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    const Colour bone = hex(0xd9d0b4), boneDark = hex(0x6a6488), hollow = hex(0x08040c);
    glow(cr, 320, 240, 320, withAlpha(hex(0x6070c0), 0.32));
    glow(cr, 320, 250, 200, withAlpha(hex(0x8890d8), 0.25));

    // The mouth's dark behind the teeth, then the lower jaw.
    cairo_move_to(cr, 272, 340);
    cairo_line_to(cr, 368, 340);
    cairo_curve_to(cr, 374, 360, 376, 384, 370, 400);
    cairo_line_to(cr, 270, 400);
    cairo_curve_to(cr, 264, 384, 266, 360, 272, 340);
    fillWith(cr, hollow);
    mandiblePath(cr);
    {
        const SavedPath jaw(cr);
        fillWithPattern(cr, radialGradient(290, 380, 6, 320, 400, 140,
                                           {{0, {bone.r * 0.92, bone.g * 0.92, bone.b * 0.92}}, {1, boneDark}}));
        edgeLight(canvas, jaw, -6, -10, hex(0x0c0818, 0.7), 4);
        edgeLight(canvas, jaw, 2.5, 2.5, hex(0xe8ecff, 0.6), 1);
    }
    teethRow(canvas, 396, -1, {{10, 16, 0, 0.2}, {10, 0, 0, 0}, {12, 22, 1, 0.8}, {12, 15, 0, 0.3}, {13, 13, 0, 0.2}},
             hex(0xe4d8b0), hex(0x6a5a48));

    // The skull itself.
    craniumPath(cr);
    {
        const SavedPath skull(cr);
        fillWithPattern(cr, radialGradient(258, 104, 10, 310, 200, 236,
                                           {{0, {0.97, 0.94, 0.84}}, {0.45, bone}, {1, boneDark}}));
        edgeLight(canvas, skull, -10, -16, hex(0x0c0818, 0.65), 8);
        edgeLight(canvas, skull, 3, 3, hex(0xe8ecff, 0.7), 1);
    }
    // The hollows of the temples and under the cheekbones; the brow ridge
    // and the cheekbones catch the light.
    for (int side : {-1, 1}) {
        glow(cr, 320 + side * 132, 250, 34, hex(0x2a2048, 0.55));
        glow(cr, 320 + side * 96, 330, 30, hex(0x2a2048, 0.6));
        glow(cr, 320 + side * 108, 296, 22, hex(0xfff8e8, side < 0 ? 0.35 : 0.15));
    }
    glow(cr, 300, 168, 60, hex(0xfffaf0, 0.3));

    // The sockets: square-shouldered, the inner corners pulled down into a
    // scowl under a heavy brow; black inside with an ember far back.
    for (int side : {-1, 1}) {
        const double cx = 320 + side * 62, cy = 222;
        auto sx = [&](double dx) { return cx + side * dx * 1.15; };
        cairo_move_to(cr, sx(-38), cy - 4);                                   // inner corner, low
        cairo_curve_to(cr, sx(-30), cy - 22, sx(10), cy - 34, sx(36), cy - 30);  // under the brow
        cairo_curve_to(cr, sx(50), cy - 26, sx(52), cy - 4, sx(46), cy + 16);    // outer edge
        cairo_curve_to(cr, sx(38), cy + 38, sx(4), cy + 44, sx(-20), cy + 36);   // the lower rim
        cairo_curve_to(cr, sx(-36), cy + 30, sx(-42), cy + 12, sx(-38), cy - 4);
        cairo_close_path(cr);
        const SavedPath socket(cr);
        fillWithPattern(cr, radialGradient(cx, cy + 4, 4, cx, cy + 2, 52,
                                           {{0, hollow}, {0.7, {0.06, 0.04, 0.1}}, {1, {0.2, 0.16, 0.3}}}));
        edgeLight(canvas, socket, 0, 6, hex(0x000000, 0.6), 3);  // the brow's shadow inside
        glow(cr, cx + side * 4, cy + 8, 20, hex(0xff2010, 0.7));
        ellipsePath(cr, cx + side * 4, cy + 8, 4.5, 1.6);
        fillWith(cr, hex(0xffa070));
        // The brow ridge over it.
        cairo_move_to(cr, sx(-40), cy - 10);
        cairo_curve_to(cr, sx(-28), cy - 30, sx(12), cy - 42, sx(40), cy - 36);
        strokeWith(cr, hex(0xfff4dc, side < 0 ? 0.5 : 0.25), 4);
    }

    // The nose: a dark pointed opening split by a thin septum.
    cairo_move_to(cr, 320, 260);
    cairo_curve_to(cr, 328, 276, 344, 296, 340, 312);
    cairo_curve_to(cr, 332, 318, 326, 314, 320, 320);
    cairo_curve_to(cr, 314, 314, 308, 318, 300, 312);
    cairo_curve_to(cr, 296, 296, 312, 276, 320, 260);
    cairo_close_path(cr);
    {
        const SavedPath nose(cr);
        fillVertical(cr, 260, hex(0x1a1428), 320, hollow);
        edgeLight(canvas, nose, 0, -3, hex(0xd8d0c0, 0.45), 1);
    }
    cairo_move_to(cr, 320, 272);
    cairo_curve_to(cr, 318, 290, 322, 304, 320, 316);
    strokeWith(cr, hex(0x8a84a0, 0.8), 2.2);

    // The upper teeth: long, uneven, their roots bared, one missing.
    teethRow(canvas, 348, 1, {{12, 24, 0.5, 0.1}, {11, 21, -1, 0.2}, {12, 32, 2, 0.9}, {13, 19, 0, 0.3}, {14, 0, 0, 0}},
             hex(0xeee2bc), hex(0x6a5a48));

    // Cracks: one running down from the crown and forking, one at a temple.
    const double crack[][2] = {{356, 48}, {348, 74}, {362, 96}, {350, 122}, {358, 146}};
    cairo_move_to(cr, crack[0][0], crack[0][1]);
    for (const auto& p : crack) cairo_line_to(cr, p[0], p[1]);
    polylinePath(cr, {{362, 96}, {384, 104}, {394, 124}});
    polylinePath(cr, {{184, 214}, {204, 222}, {208, 244}});
    strokeWith(cr, hex(0x1a1024, 0.85), 2.0);
    cairo_move_to(cr, crack[0][0] + 2, crack[0][1]);
    for (const auto& p : crack) cairo_line_to(cr, p[0] + 2, p[1] + 1);
    strokeWith(cr, hex(0xfff8e8, 0.35), 1.0);
}

void paintGiantEyes(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    // Darkness closing in from the edges.
    paintWithPattern(cr, radialGradient(320, 240, 120, 320, 240, 420, {{0, {0, 0, 0, 0.25}}, {1, {0, 0, 0, 0.8}}}));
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
        return radialGradient(x0, y0, r0, x1, y1, r1, {{0, fresh}, {1, deep}});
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
