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
// roots of the upper teeth. The cheekbones stand out past the temples and
// the jaw below them: the skull's widest line under the dome.
void craniumPath(cairo_t* cr) {
    mirroredPath(cr, 40, {{92, 40, 152, 92, 148, 186},      // dome
                          {146, 222, 120, 232, 122, 254},   // the temple, pinched in
                          {150, 258, 162, 282, 146, 300},   // the cheekbone, flaring out
                          {128, 314, 96, 306, 80, 318},     // tucked under it
                          {68, 328, 62, 340, 60, 350},      // the upper jaw's side
                          {40, 356, 20, 354, 0, 356}});
}

// The lower jaw, narrower than the cheekbones: its hinges hidden under
// them, the back of the jaw falling to its angles, the chin; its top edge
// carries the lower teeth, the mouth hanging a little open.
void mandiblePath(cairo_t* cr) {
    mirroredPath(cr, 384, {{24, 384, 46, 384, 60, 378},     // the top edge under the lower teeth
                           {72, 366, 82, 332, 96, 300},     // up to the hinge, under the cheekbone
                           {108, 300, 110, 330, 104, 360},  // the back of the jaw
                           {100, 388, 96, 404, 84, 418},    // its angle
                           {62, 440, 32, 448, 0, 446}});    // to the chin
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

    // The lower jaw first: the skull overlaps its hinges.
    mandiblePath(cr);
    {
        const SavedPath jaw(cr);
        fillWithPattern(cr, radialGradient(290, 380, 6, 320, 400, 140,
                                           {{0, {bone.r * 0.92, bone.g * 0.92, bone.b * 0.92}}, {1, boneDark}}));
        edgeLight(canvas, jaw, -6, -10, hex(0x0c0818, 0.7), 4);
        edgeLight(canvas, jaw, 2.5, 2.5, hex(0xe8ecff, 0.6), 1);
    }
    // The mouth's dark between the jaws, only where the teeth part.
    ellipsePath(cr, 320, 370, 52, 7);
    fillWith(cr, hex(0x08040c, 0.85));
    // One row on the lower jaw, short and worn.
    teethRow(canvas, 384, -1, {{11, 11, 0, 0.2}, {11, 12, 0, 0.2}, {12, 13, 0.5, 0.5}, {13, 11, 0, 0.2}, {14, 9, 0, 0.1}},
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
        glow(cr, 320 + side * 128, 244, 30, hex(0x2a2048, 0.55));
        glow(cr, 320 + side * 96, 326, 30, hex(0x2a2048, 0.7));
        glow(cr, 320 + side * 124, 280, 24, hex(0xfff8e8, side < 0 ? 0.4 : 0.18));
        // The cheekbone's ridge, lit along its top, shadowed under.
        cairo_move_to(cr, 320 + side * 84, 290);
        cairo_curve_to(cr, 320 + side * 110, 270, 320 + side * 140, 268, 320 + side * 156, 284);
        strokeWith(cr, hex(0xfff4dc, side < 0 ? 0.55 : 0.3), 3);
        cairo_move_to(cr, 320 + side * 88, 308);
        cairo_curve_to(cr, 320 + side * 112, 300, 320 + side * 134, 304, 320 + side * 146, 300);
        strokeWith(cr, hex(0x2a2048, 0.6), 3);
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
    // One row on the upper jaw: the canines longest, one knocked out.
    teethRow(canvas, 356, 1, {{12, 15, 0.5, 0.1}, {11, 14, -1, 0.2}, {12, 19, 1.5, 0.8}, {13, 13, 0, 0.3}, {14, 0, 0, 0}},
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
// darker at its root; two splats thrown against the glass: an irregular
// blot, streaks that taper away from it (a drop where each ends), and
// droplets flung further, smaller the further they flew. Matt, as blood
// on a lens is: no gloss, no glint.
void paintBloodSplash(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    Random random(1313);
    const Colour deep = withAlpha(mix(palette::blood, palette::ink, 0.45), 0.94);
    const Colour fresh = withAlpha(palette::crimson, 0.9);
    const Colour body = mix(palette::blood, palette::crimson, 0.35);  // opaque: overlapping drops make one stain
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
    }
    // A round drop, flat.
    auto drop = [&](double x, double y, double r) {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillWith(cr, body);
    };
    for (auto [sx, sy, size] : {std::tuple{210.0, 300.0, 66.0}, std::tuple{470.0, 190.0, 46.0}}) {
        // The blot: its radius wanders smoothly round the rim (a few slow
        // waves of random phase), never in a regular star.
        double phase[4], weight[4] = {0.16, 0.1, 0.07, 0.05};
        const int waves[4] = {2, 3, 5, 7};
        for (double& p : phase) p = random.range(0, 2 * M_PI);
        auto radius = [&](double a) {
            double r = 1;
            for (int k = 0; k < 4; ++k) r += weight[k] * std::sin(waves[k] * a + phase[k]);
            return size * 0.72 * r;
        };
        cairo_new_path(cr);
        constexpr int points = 72;
        for (int i = 0; i <= points; ++i) {
            const double a = 2 * M_PI * i / points, r = radius(a);
            if (i == 0) cairo_move_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r);
            else cairo_line_to(cr, sx + std::cos(a) * r, sy + std::sin(a) * r);
        }
        cairo_close_path(cr);
        fillWithPattern(cr, radialGradient(sx, sy, size * 0.1, sx, sy, size, {{0, mix(deep, body, 0.5)}, {1, body}}));
        // Blobs bulging from the rim, where more landed.
        for (int i = 0; i < 5; ++i) {
            const double a = random.range(0, 2 * M_PI), r = size * random.range(0.14, 0.26), d = radius(a) * 0.92;
            drop(sx + std::cos(a) * d, sy + std::sin(a) * d, r);
        }
        // Streaks: wide where they leave the blot, tapering to a point,
        // bent a little; a drop lands just past the tip.
        const int streaks = 7;
        for (int i = 0; i < streaks; ++i) {
            const double a = 2 * M_PI * (i + random.range(0.1, 0.9)) / streaks;
            const double c = std::cos(a), n = std::sin(a);
            const double from = radius(a) * 0.8, to = size * random.range(1.0, 1.75);
            const double width = size * random.range(0.08, 0.18), bend = random.range(-0.12, 0.12) * (to - from);
            const double midX = sx + c * (from + to) / 2 - n * bend, midY = sy + n * (from + to) / 2 + c * bend;
            const double tipX = sx + c * to, tipY = sy + n * to;
            cairo_move_to(cr, sx + c * from - n * width, sy + n * from + c * width);
            cairo_curve_to(cr, midX - n * width * 0.5, midY + c * width * 0.5, tipX - n * 0.8, tipY + c * 0.8, tipX, tipY);
            cairo_curve_to(cr, tipX + n * 0.8, tipY - c * 0.8, midX + n * width * 0.5, midY - c * width * 0.5,
                           sx + c * from + n * width, sy + n * from - c * width);
            cairo_close_path(cr);
            fillWith(cr, body);
            if (random.chance(0.7)) {
                const double gap = random.range(3, 9), r = width * random.range(0.5, 0.9);
                drop(tipX + c * (gap + r), tipY + n * (gap + r), r);
            }
        }
        // Droplets flung further, the far ones smaller, some drawn out
        // along their flight.
        for (int i = 0; i < 34; ++i) {
            const double a = random.range(0, 2 * M_PI), d = size * random.range(1.0, 2.6);
            const double x = sx + std::cos(a) * d, y = sy + std::sin(a) * d;
            const double r = random.range(1.2, 5) * (2.8 - d / size) / 1.8;
            if (random.chance(0.35)) {
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, a);
                ellipsePath(cr, 0, 0, r * 1.7, r * 0.75);
                cairo_restore(cr);
                fillWith(cr, body);
            } else {
                drop(x, y, r);
            }
        }
    }
}

}  // namespace mediagen
