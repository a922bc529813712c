/*
 * Turns coordinates and a few proportions into cairo paths, fills and strokes for figures and
 * night scenery. Some functions only add a path, which the caller then fills; the painting ones
 * consume the current path or draw straight onto the context, later steps covering earlier ones.
 * The two figure painters share one lighting step, which needs the outline again after the fill.
 * Clouds and mist are drawn on a layer of their own, blurred there and then laid over the canvas.
 * The scattered scenery takes its numbers from the caller's Random, so the order of the draws is
 * part of the picture.
 */
#include "pictures/Shapes.h"

#include "pictures/Palette.h"

#include <algorithm>
#include <cmath>

namespace mediagen::shapes {

namespace {

const Colour moonRim = hex(0xd4dcff);     // the moon's light on an edge
const Colour nightShade = hex(0x0c0618);  // the shadow side of a figure

// The two calls push the outline in opposite directions: the shadow by a negative offset, the rim
// by a positive one. The shadow goes first so that the rim lands on top where they meet. A shade
// of 18 gives offsets of -10.8 and -18 and a last argument of 10; the added 1 keeps that argument
// at 1 or more for a shallow shade.
void lightFigure(Canvas& canvas, const SavedPath& shape, const Colour& lit, double rim, double shade,
                 double rimAlpha, double shadeAlpha) {
    edgeLight(canvas, shape, -shade * 0.6, -shade, withAlpha(nightShade, shadeAlpha), int(shade / 2) + 1);
    edgeLight(canvas, shape, rim, rim, withAlpha(mix(lit, moonRim, 0.7), rimAlpha), 1);
}

}  // namespace

void painted(Canvas& canvas, const Colour& fill, double rim, double shade, double rimAlpha, double shadeAlpha) {
    cairo_t* cr = canvas.cr;
    // The outline is copied before the fill, because filling clears the current path and
    // lightFigure still needs it.
    const SavedPath shape(cr);
    fillWith(cr, fill);
    lightFigure(canvas, shape, fill, rim, shade, rimAlpha, shadeAlpha);
}

void paintedGradient(Canvas& canvas, double x0, double y0, const Colour& from, double x1, double y1,
                     const Colour& to, double rim, double shade) {
    cairo_t* cr = canvas.cr;
    const SavedPath shape(cr);
    // Beyond its two end points a cairo gradient continues with the end colours, so the points
    // need not enclose the shape.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases only ours.
    cairo_pattern_destroy(gradient);
    // The rim is tinted from the start colour alone, and its strengths are fixed at the values
    // painted uses by default.
    lightFigure(canvas, shape, from, rim, shade, 0.75, 0.6);
}

// Each joint adds a full circle, and each pair of neighbours adds the tapered body between them.
// An empty list adds nothing, a single joint just its circle. The arcs all run toward growing
// angles, so overlaps wind the same way and leave no holes under the nonzero rule.
void limbPath(cairo_t* cr, const std::vector<Joint>& joints) {
    for (size_t i = 0; i < joints.size(); ++i) {
        const Joint& p = joints[i];
        // Without a new sub-path cairo would draw a line from the previous joint's outline to the
        // start of this circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, p.r, 0, 2 * M_PI);
        if (i + 1 == joints.size()) break;
        const Joint& q = joints[i + 1];
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        // The larger circle already covers this pair. The test also keeps the quotient below
        // within acos's range and catches two joints at the same spot, where d is 0.
        if (d <= std::fabs(p.r - q.r)) continue;  // one joint inside the other
        // The outer tangents touch both circles where the normal makes the
        // angle b with the segment: cos b = (r0 - r1) / d.
        const double a = std::atan2(q.y - p.y, q.x - p.x), b = std::acos((p.r - q.r) / d);
        cairo_new_sub_path(cr);
        // For radii 5 and 3 at distance 4, cos b is 0.5 and b is 60 degrees; equal radii give 90
        // degrees and parallel sides. This arc rounds the far end at q, the next one the back of
        // p. The line cairo adds between the arcs is one tangent, and closing the path adds the
        // other.
        cairo_arc(cr, q.x, q.y, q.r, a - b, a + b);
        cairo_arc(cr, p.x, p.y, p.r, a + b, a - b + 2 * M_PI);
        cairo_close_path(cr);
    }
}

// Coordinates are fractions of the half span, so the bat scales as a whole, and y grows downward.
// The outline runs from the right wing's root out to its tip, back along the trailing edge, over
// the tail and the left wing, and ends at the ears. With a span of 200 and a lift of 1, the wing
// ends lie 37 pixels above cy; with a lift of 0, 8 below it.
void batPath(cairo_t* cr, double cx, double cy, double span, double lift) {
    const double s = span / 2;  // half span
    const double tipY = cy - lift * s * 0.45;
    // Right wing: leading edge up over the wrist to the tip, then the
    // scalloped trailing edge back between the finger bones.
    cairo_move_to(cr, cx + s * 0.08, cy - s * 0.12);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.35 - lift * s * 0.2, cx + s * 0.55, cy - s * 0.38 - lift * s * 0.3,
                   cx + s * 0.62, tipY - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.8, tipY - s * 0.16, cx + s * 0.92, tipY - s * 0.05, cx + s, tipY + s * 0.08);
    // How far out and how far down the points between the scallops lie, from the outermost inward.
    const double fingers[3][2] = {{0.78, 0.16}, {0.55, 0.22}, {0.32, 0.18}};
    double px = cx + s, py = tipY + s * 0.08;
    for (const auto& finger : fingers) {
        // The lift is weighted by the distance from the body, so the wing pivots rather than
        // shifts. For a half span of 100 and a lift of 1 the outer point rises 15.6 pixels and the
        // inner one 6.4.
        const double fx = cx + s * finger[0], fy = cy + s * finger[1] - lift * s * 0.2 * finger[0];
        cairo_curve_to(cr, px - s * 0.05, py + s * 0.1, fx + s * 0.08, fy - s * 0.02, fx, fy);
        px = fx;
        py = fy;
    }
    cairo_curve_to(cr, px - s * 0.08, py + s * 0.04, cx + s * 0.12, cy + s * 0.2, cx + s * 0.06, cy + s * 0.28);
    // Tail tip and the left wing, mirrored.
    cairo_line_to(cr, cx, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.28);
    // The left wing is traced from the body outward, so the table is read backwards and the two
    // control points of a scallop swap roles.
    px = cx - s * fingers[2][0];
    py = cy + s * fingers[2][1] - lift * s * 0.2 * fingers[2][0];
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.2, px + s * 0.08, py + s * 0.04, px, py);
    for (int f = 1; f >= 0; --f) {
        const double fx = cx - s * fingers[f][0], fy = cy + s * fingers[f][1] - lift * s * 0.2 * fingers[f][0];
        cairo_curve_to(cr, px - s * 0.08, py - s * 0.02, fx + s * 0.05, fy + s * 0.1, fx, fy);
        px = fx;
        py = fy;
    }
    cairo_curve_to(cr, px - s * 0.05, py + s * 0.02, cx - s * 0.98, tipY + s * 0.2, cx - s, tipY + s * 0.08);
    cairo_curve_to(cr, cx - s * 0.92, tipY - s * 0.05, cx - s * 0.8, tipY - s * 0.16, cx - s * 0.62, tipY - s * 0.22);
    cairo_curve_to(cr, cx - s * 0.55, cy - s * 0.38 - lift * s * 0.3, cx - s * 0.3, cy - s * 0.35 - lift * s * 0.2,
                   cx - s * 0.08, cy - s * 0.12);
    // Head with two ears.
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.035, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.035, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.3);
    // The closing line runs from the right ear back to the starting point at the right wing's
    // root.
    cairo_close_path(cr);
}

void bat(cairo_t* cr, double cx, double cy, double span, double lift) {
    const double s = span / 2;
    // Wings: the membrane darkens toward its trailing edge.
    shapes::batPath(cr, cx, cy, span, lift);
    cairo_pattern_t* membrane = cairo_pattern_create_linear(0, cy - s * 0.4, 0, cy + s * 0.3);
    cairo_pattern_add_color_stop_rgb(membrane, 0, palette::robeLight.r, palette::robeLight.g, palette::robeLight.b);
    cairo_pattern_add_color_stop_rgb(membrane, 1, palette::robe.r * 0.6, palette::robe.g * 0.6, palette::robe.b * 0.6);
    cairo_set_source(cr, membrane);
    // The path is kept because the pale rim is stroked along the same outline.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(membrane);
    // Line widths follow the span but have a floor, so a small bat keeps its rim: a span of 220
    // gives 2 pixels, anything under 88 gives 0.8.
    strokeWith(cr, hex(0xb8a8e0, 0.85), std::max(0.8, span / 110));
    // The finger bones from each wrist.
    const double tipY = cy - lift * s * 0.45;
    for (int side : {-1, 1}) {
        const double wx = cx + side * s * 0.6, wy = tipY - s * 0.2;
        cairo_move_to(cr, cx + side * s * 0.1, cy - s * 0.1);
        cairo_line_to(cr, wx, wy);
        // These bone ends are separate from batPath's table and must be kept in step with it by
        // hand: 0.76 and 0.52 sit just inside its 0.78 and 0.55. The lift term is the same, so the
        // bones follow the wing.
        const double fingers[3][2] = {{0.95, 0.05}, {0.76, 0.16}, {0.52, 0.2}};
        for (const auto& f : fingers) {
            cairo_move_to(cr, wx, wy);
            cairo_line_to(cr, cx + side * s * f[0], cy + s * f[1] - lift * s * 0.2 * f[0]);
        }
    }
    strokeWith(cr, hex(0xa890c0, 0.8), std::max(0.6, span / 160));
    // Furry body and head.
    ellipsePath(cr, cx, cy + s * 0.06, s * 0.13, s * 0.22);
    // The bright centre sits up and to the left of the body's middle, which makes the fur look
    // round.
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
        // Below a span of about 73 pixels the eye stops shrinking, so it remains visible on
        // distant bats.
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


void skyGradient(Canvas& canvas, const Colour& top, const Colour& middle, const Colour& horizon, double horizonY) {
    cairo_t* cr = canvas.cr;
    // The gradient ends at horizonY while the rectangle covers the whole canvas; the rows below
    // take the last colour. With horizonY at 400 the middle colour falls on row 220.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, horizonY);
    cairo_pattern_add_color_stop_rgb(gradient, 0.0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 0.55, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1.0, horizon.r, horizon.g, horizon.b);
    cairo_rectangle(cr, 0, 0, canvas.width, canvas.height);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void stars(cairo_t* cr, Random& random, int count, double width, double maxY, double avoidX, double avoidY,
           double avoidR) {
    for (int i = 0; i < count; ++i) {
        const double x = random.range(0, width);
        // Squaring the draw crowds the stars toward the zenith.
        const double y = maxY * std::pow(random.uniform(), 1.6);
        const double size = random.range(0.35, 1.0);
        // Stars dim as they near maxY, down to 40 percent of their drawn brightness there. maxY
        // must not be zero, since y is divided by it.
        const double brightness = random.range(0.45, 1.0) * (1.0 - 0.6 * y / maxY);
        const bool sparkle = random.chance(0.06);
        // A star inside the circle is dropped before its tint is drawn, so moving the circle or
        // this test changes the numbers that later stars receive.
        if (std::hypot(x - avoidX, y - avoidY) < avoidR) continue;
        const Colour tint = mix(hex(0xfff4dc), hex(0xc8d8ff), random.uniform());
        if (sparkle) {
            glow(cr, x, y, 5.0, withAlpha(tint, 0.5 * brightness));
            cairo_move_to(cr, x - 4, y);
            cairo_line_to(cr, x + 4, y);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x, y + 4);
            strokeWith(cr, withAlpha(tint, 0.7 * brightness), 0.6);
        }
        cairo_arc(cr, x, y, size, 0, 2 * M_PI);
        fillWith(cr, withAlpha(tint, brightness));
    }
}

void moon(cairo_t* cr, double x, double y, double radius, const Colour& tint, const Colour& halo) {
    glow(cr, x, y, radius * 3.6, withAlpha(halo, 0.28));
    glow(cr, x, y, radius * 1.6, withAlpha(halo, 0.35));
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    // The highlight is shifted toward the upper left. The stops darken toward the edge, blue more
    // than red, which warms the limb; the brightest one is capped at 1 because a pale tint times
    // 1.04 can exceed it.
    cairo_pattern_t* face = cairo_pattern_create_radial(x - radius * 0.3, y - radius * 0.3, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgb(face, 0, std::min(1.0, tint.r * 1.04), std::min(1.0, tint.g * 1.04),
                                     std::min(1.0, tint.b * 1.04));
    cairo_pattern_add_color_stop_rgb(face, 0.8, tint.r * 0.95, tint.g * 0.93, tint.b * 0.9);
    cairo_pattern_add_color_stop_rgb(face, 1, tint.r * 0.82, tint.g * 0.78, tint.b * 0.75);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // Maria and craters: soft darker patches, fixed so every moon looks alike.
    const double spots[][3] = {{-0.3, -0.2, 0.32}, {0.2, 0.15, 0.26}, {-0.05, 0.45, 0.18},
                               {0.4, -0.35, 0.12}, {-0.5, 0.25, 0.1}, {0.1, -0.5, 0.08}};
    // Offsets and sizes are fractions of the radius. The patches all end within 0.7 of it, so no
    // clipping to the disc is needed.
    for (const auto& spot : spots) {
        cairo_arc(cr, x + spot[0] * radius, y + spot[1] * radius, spot[2] * radius, 0, 2 * M_PI);
        fillWith(cr, Colour{tint.r * 0.8, tint.g * 0.76, tint.b * 0.72, 0.3});
    }
}

void cloudBand(Canvas& canvas, Random& random, double x, double y, double length, double thickness,
               const Colour& body, const Colour& lit) {
    // The layer has the canvas's size, so the same coordinates hold on both, and it starts
    // transparent. Blurring it alone leaves what is already on the canvas sharp.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_t* cr = cairo_create(layer);
    // Billows along the band, biggest in its middle; each is lit on its upper
    // rim by the moon and dark below.
    const int puffs = int(length / (thickness * 0.9)) + 3;
    for (int i = 0; i < puffs; ++i) {
        // With positive sizes there are at least three puffs, so the divisor is never zero. A
        // length of 300 and a thickness of 30 give 14.
        const double t = double(i) / (puffs - 1);
        // The size factor runs from 0.25 at the ends to 1 in the middle.
        const double taper = std::sin(M_PI * t) * 0.75 + 0.25;
        const double px = x + (t - 0.5) * length + random.range(-thickness * 0.3, thickness * 0.3);
        const double r = thickness * taper * random.range(0.7, 1.15);
        const double py = y - r * random.range(0.1, 0.5);
        // Each puff needs its own gradient because its height and size are random. For r = 10 it
        // spans -10 to +6 around py while the ellipse spans -8 to +8, so the lowest part is evenly
        // dark.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, py - r, 0, py + r * 0.6);
        cairo_pattern_add_color_stop_rgba(shade, 0, lit.r, lit.g, lit.b, lit.a);
        cairo_pattern_add_color_stop_rgba(shade, 0.45, body.r, body.g, body.b, body.a);
        cairo_pattern_add_color_stop_rgba(shade, 1, body.r * 0.8, body.g * 0.8, body.b * 0.8, body.a);
        ellipsePath(cr, px, py, r * 1.6, r * 0.8);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
    }
    // A flat dark underside joins the billows into one bank.
    ellipsePath(cr, x, y + thickness * 0.15, length * 0.5, thickness * 0.35);
    fillWith(cr, withAlpha(body, body.a * 0.9));
    cairo_destroy(cr);
    // The blur grows with the cloud, 6 for a thickness of 30, and stays at 1 or more for thin
    // ones.
    blurSurface(layer, std::max(1, int(thickness / 5)));
    cairo_set_source_surface(canvas.cr, layer, 0, 0);
    cairo_paint(canvas.cr);
    cairo_surface_destroy(layer);
}

void ridge(cairo_t* cr, Random& random, double width, double height, double baseY, double roughness, double step,
           const Colour& colour) {
    cairo_move_to(cr, 0, height);
    double y = baseY;
    // Going one step past the width puts the last point at or beyond the right edge, so no wedge
    // of sky is left there. The step must be positive or the loop would not end.
    for (double x = 0; x <= width + step; x += step) {
        y += random.range(-roughness, roughness);
        // The walk itself is held within three times the roughness of baseY, so it cannot drift
        // away over a long ridge: 300 with a roughness of 4 stays between 288 and 312.
        y = std::clamp(y, baseY - roughness * 3, baseY + roughness * 3);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    fillWith(cr, colour);
}

// Draws one slightly bent segment, then calls itself from its end with shorter, thinner branches.
// The bend moves only the curve's control point, so the branches start exactly where the segment
// ends.
void deadTree(cairo_t* cr, Random& random, double x, double y, double length, double angle, double thickness,
              int depth, const Colour& colour) {
    const double bend = random.range(-0.25, 0.25);
    const double x1 = x + std::sin(angle) * length, y1 = y - std::cos(angle) * length;
    const double mx = x + std::sin(angle + bend) * length * 0.5, my = y - std::cos(angle + bend) * length * 0.5;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    setColour(cr, colour);
    cairo_set_line_width(cr, thickness);
    cairo_stroke(cr);
    // The test comes after the stroke, so the last twig is still drawn. A thickness of 6 shrinks
    // by 0.66 a level and stops after the seventh segment, at about 0.5, if depth has not ended it
    // sooner.
    if (depth == 0 || thickness < 0.6) return;
    const int branches = random.chance(0.3) ? 3 : 2;
    for (int b = 0; b < branches; ++b) {
        // The sign alternates, so the first two branches part left and right and a third goes left
        // again.
        const double spread = random.range(0.3, 0.75) * (b % 2 ? 1 : -1);
        deadTree(cr, random, x1, y1, length * random.range(0.6, 0.8), angle + spread, thickness * 0.66, depth - 1,
                 colour);
    }
}

void mist(Canvas& canvas, Random& random, double y0, double y1, const Colour& colour) {
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_t* cr = cairo_create(layer);
    for (int i = 0; i < 26; ++i) {
        const double y = random.range(y0, y1);
        // Centres may lie 40 pixels outside the canvas, which keeps the band from thinning at its
        // sides. y0 and y1 bound the centres, so wisps reach somewhat beyond those rows.
        ellipsePath(cr, random.range(-40, canvas.width + 40), y, random.range(60, 180), random.range(4, 10));
        fillWith(cr, withAlpha(colour, colour.a * random.range(0.5, 1.0)));
    }
    cairo_destroy(cr);
    blurSurface(layer, 6);
    cairo_set_source_surface(canvas.cr, layer, 0, 0);
    cairo_paint(canvas.cr);
    cairo_surface_destroy(layer);
}

void cobweb(cairo_t* cr, double x, double y, double radius, double a0, double a1, int strands, const Colour& colour) {
    std::vector<std::pair<double, double>> spokes;
    for (int i = 0; i < strands; ++i) {
        // Both end angles get a spoke, so strands must be at least 2. Four strands over a quarter
        // turn stand 30 degrees apart.
        const double a = a0 + (a1 - a0) * i / (strands - 1);
        // The uneven lengths come from a sine, not from Random, so a web looks the same each time:
        // 0.85, 0.96 and 0.70 of the radius for the first three spokes.
        const double reach = radius * (0.85 + 0.15 * std::sin(i * 2.3));
        // Offsets from the corner are stored instead of positions, so a ring is found by scaling
        // them.
        spokes.push_back({std::cos(a) * reach, std::sin(a) * reach});
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + spokes.back().first, y + spokes.back().second);
    }
    // A single stroke covers all the spokes, so a translucent colour does not build up where they
    // meet.
    strokeWith(cr, colour, 1.0);
    // Threads between neighbouring spokes, sagging toward the corner.
    for (double ring = 0.18; ring < 0.98; ring += 0.14) {
        for (size_t i = 0; i + 1 < spokes.size(); ++i) {
            const double ax = x + spokes[i].first * ring, ay = y + spokes[i].second * ring;
            const double bx = x + spokes[i + 1].first * ring, by = y + spokes[i + 1].second * ring;
            const double sag = 0.82;
            // The control point is the midpoint of the thread's ends pulled in to 82 percent of
            // its distance from the corner. The curve only leans toward it, so the thread's middle
            // ends up at 86.5 percent.
            const double cx = x + (spokes[i].first + spokes[i + 1].first) * 0.5 * ring * sag;
            const double cy = y + (spokes[i].second + spokes[i + 1].second) * 0.5 * ring * sag;
            cairo_move_to(cr, ax, ay);
            cairo_curve_to(cr, cx, cy, cx, cy, bx, by);
        }
    }
    strokeWith(cr, withAlpha(colour, colour.a * 0.8), 0.7);
}

void catEye(cairo_t* cr, double cx, double cy, double rx, double ry, double tilt, double slitWidth,
            double glintRx, double glintRy, double glintAlpha) {
    cairo_save(cr);
    // From here the eye is drawn around the origin, so the tilt turns lids, slit and glint
    // together.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    cairo_move_to(cr, -rx, 0);
    // A curve reaches three quarters of its control height, so for ry = 20 the upper lid rises
    // 22.5 pixels and the lower one drops 19.5.
    cairo_curve_to(cr, -rx * 0.4, -ry * 1.5, rx * 0.4, -ry * 1.5, rx, 0);
    cairo_curve_to(cr, rx * 0.4, ry * 1.3, -rx * 0.4, ry * 1.3, -rx, 0);
    cairo_close_path(cr);
    cairo_pattern_t* iris = cairo_pattern_create_radial(0, 0, 0, 0, 0, rx);
    cairo_pattern_add_color_stop_rgb(iris, 0.0, 1.0, 0.98, 0.75);
    cairo_pattern_add_color_stop_rgb(iris, 0.35, palette::eyeGlow.r, palette::eyeGlow.g, palette::eyeGlow.b);
    cairo_pattern_add_color_stop_rgb(iris, 1.0, palette::ember.r, palette::ember.g, palette::ember.b);
    cairo_set_source(cr, iris);
    cairo_fill(cr);
    cairo_pattern_destroy(iris);
    // slitWidth scales the half width: 0.2 with rx = 40 gives a slit 16 pixels across.
    ellipsePath(cr, 0, 0, rx * slitWidth, ry * 1.0);
    fillWith(cr, hex(0x180400));
    ellipsePath(cr, -rx * 0.35, -ry * 0.35, glintRx, glintRy);
    fillWith(cr, hex(0xffffff, glintAlpha));
    cairo_restore(cr);
}

}  // namespace mediagen::shapes
