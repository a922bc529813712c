#pragma once
// Shapes that several pictures share, so the castle's bats, the swarm's bat
// and the hovering bat are one bat and every sky has the same stars.
#include "common/Random.h"
#include "pictures/Canvas.h"

#include <vector>

namespace mediagen::shapes {

// One joint of a limb: centre and radius, pixels.
struct Joint {
    double x, y, r;
};

// Fills the current path with `fill` and lights it as the house paints its
// figures, with no outline: the moon high on the left gives a cool rim `rim`
// pixels wide on the upper left edges, and the side turned from it falls
// into a soft violet shadow `shade` pixels deep. Leaves no path behind.
void painted(Canvas& canvas, const Colour& fill, double rim, double shade, double rimAlpha = 0.75,
             double shadeAlpha = 0.6);
// The same with a linear gradient from `from` at (x0, y0) to `to` at (x1, y1).
void paintedGradient(Canvas& canvas, double x0, double y0, const Colour& from, double x1, double y1,
                     const Colour& to, double rim, double shade);

// A tapering limb through its joints: round joints joined by tapered
// segments, added as one closed sub-path each, all turning the same way, so
// the nonzero fill makes them one shape (a finger with its knuckles, a
// chicken's leg, a lightning branch).
void limbPath(cairo_t* cr, const std::vector<Joint>& joints);

// A bat seen from the front: body at (cx, cy), wings spanning `span` pixels,
// wing tips raised by `lift` (-1 down .. 1 up). Adds a closed path.
void batPath(cairo_t* cr, double cx, double cy, double span, double lift);

// The demo's one bat, on that path: violet wings darkening toward their
// trailing edge, bone-coloured fingers, a furry body, red eyes and fangs,
// and a pale rim that keeps it readable on the night skies. The hovering
// bat, the swarm's bat and the castle's bats are all this one.
void bat(cairo_t* cr, double cx, double cy, double span, double lift);

// A night sky over the whole canvas: `top` at row 0, `middle` a little past
// halfway down, `horizon` from row `horizonY` on.
void skyGradient(Canvas& canvas, const Colour& top, const Colour& middle, const Colour& horizon, double horizonY);

// Scattered stars above row `maxY`, thinning toward it; none inside the
// circle (avoidX, avoidY, avoidR).
void stars(cairo_t* cr, Random& random, int count, double width, double maxY, double avoidX, double avoidY,
           double avoidR);

// The moon with its halo and craters; `tint` colours its face.
void moon(cairo_t* cr, double x, double y, double radius, const Colour& tint, const Colour& halo);

// Long thin clouds across (x, y), lit from above by the moon. Drawn soft.
void cloudBand(Canvas& canvas, Random& random, double x, double y, double length, double thickness,
               const Colour& body, const Colour& lit);

// A jagged ridge filling everything below it, from `baseY` +- `roughness`.
void ridge(cairo_t* cr, Random& random, double width, double height, double baseY, double roughness, double step,
           const Colour& colour);

// A leafless tree growing from (x, y) at `angle` (radians, 0 = up).
void deadTree(cairo_t* cr, Random& random, double x, double y, double length, double angle, double thickness,
              int depth, const Colour& colour);

// A band of soft mist between rows y0 and y1.
void mist(Canvas& canvas, Random& random, double y0, double y1, const Colour& colour);

// A corner cobweb: `strands` spokes from (x, y) spanning the quarter between
// angles a0 and a1, with sagging threads.
void cobweb(cairo_t* cr, double x, double y, double radius, double a0, double a1, int strands, const Colour& colour);

// A glowing cat's eye centred at (cx, cy), tilted `tilt` radians: an almond
// rx by ry pixels (the inner corner lower gives the mean look), an iris
// from pale yellow through the eyes' glow to embers, a vertical slit
// slitWidth x rx wide and a white glint of glintRx x glintRy pixels with
// opacity glintAlpha. The small eyes of the opening and the giant ones of the
// flash are the same eye.
void catEye(cairo_t* cr, double cx, double cy, double rx, double ry, double tilt, double slitWidth,
            double glintRx, double glintRy, double glintAlpha);

}  // namespace mediagen::shapes
