#pragma once
// A Cairo picture under construction and the drawing helpers every painter
// shares: colours of the house palette, soft glows, pixel-level passes (blur,
// grain) and the PNG writer.
#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mediagen {

// A colour with components 0..1 and opacity 0..1.
struct Colour {
    double r, g, b, a = 1.0;
};

// A colour from 0xRRGGBB with opacity 0..1.
constexpr Colour hex(uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
Colour mix(const Colour& from, const Colour& to, double amount);
Colour withAlpha(const Colour& colour, double alpha);

// How a picture is stored: opaque pictures are written as RGB PNGs (they are
// blitted whole), sprites and overlays as RGBA PNGs whose alpha is their
// transparency.
enum class Storage { Opaque, Transparent };

class Canvas {
public:
    Canvas(int width, int height, Storage storage);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr;                // drawing context
    cairo_surface_t* surface;   // RGB24 or ARGB32 image surface
    int width, height;          // pixels
    Storage storage;

    // The PNG file's bytes (cairo writes no time stamp, so they depend only on the pixels).
    std::vector<unsigned char> pngBytes();
    // Writes the PNG through a temporary name and a rename.
    void save(const std::string& path);
};

// Path helpers and fills.
void setColour(cairo_t* cr, const Colour& colour);
void fillWith(cairo_t* cr, const Colour& colour);          // fill, keeping nothing
void fillPreserveWith(cairo_t* cr, const Colour& colour);  // fill, path kept
void strokeWith(cairo_t* cr, const Colour& colour, double width);
// Fills the current path with a vertical gradient between rows y0 and y1.
void fillVertical(cairo_t* cr, double y0, const Colour& top, double y1, const Colour& bottom, bool preserve = false);
// A radial glow: `inner` at the centre fading to fully transparent at `radius`.
void glow(cairo_t* cr, double x, double y, double radius, const Colour& inner);
// An ellipse path (closed sub-path).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

// A point of a path, pixels.
struct Point {
    double x, y;
};
// A new sub-path from the first point, straight through the others, left open.
void polylinePath(cairo_t* cr, std::initializer_list<Point> points);
// The same sub-path, closed back to its first point.
void polygonPath(cairo_t* cr, std::initializer_list<Point> points);

// A colour stop of a gradient: where it lies (0 at the start, 1 at the end)
// and its colour.
struct ColourStop {
    double offset;
    Colour colour;
};
// Gradients through `stops`, from (x0, y0) to (x1, y1), or from the circle
// (x0, y0, r0) to the circle (x1, y1, r1). The caller owns the pattern;
// fillWithPattern and paintWithPattern give it back.
cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1, std::initializer_list<ColourStop> stops);
cairo_pattern_t* radialGradient(double x0, double y0, double r0, double x1, double y1, double r1,
                                std::initializer_list<ColourStop> stops);
// Fills the current path with `pattern` (the path kept with `preserve`), then
// destroys the pattern.
void fillWithPattern(cairo_t* cr, cairo_pattern_t* pattern, bool preserve = false);
// Paints the whole picture (within the clip) with `pattern`, then destroys it.
void paintWithPattern(cairo_t* cr, cairo_pattern_t* pattern);

// A copy of the current path, to fill and light the same shape several times.
class SavedPath {
public:
    explicit SavedPath(cairo_t* cr) : path(cairo_copy_path(cr)) {}
    ~SavedPath() { cairo_path_destroy(path); }
    SavedPath(const SavedPath&) = delete;
    SavedPath& operator=(const SavedPath&) = delete;
    // Makes the saved shape the current path again, in the current user space.
    void append(cairo_t* cr) const { cairo_append_path(cr, path); }

    cairo_path_t* path;
};

// The house's painted light, with no outline: the part of `shape` that the
// same shape moved by (dx, dy) pixels does not cover, softened by `soft`
// pixels of blur and laid inside the shape in `colour`. Moved away from the
// light it gives the lit rim, moved toward it the shadow side.
void edgeLight(Canvas& canvas, const SavedPath& shape, double dx, double dy, const Colour& colour, int soft);

// Pixel passes over the canvas's premultiplied pixels.
// Box blur repeated three times (close to a Gaussian of sigma about radius).
void blurSurface(cairo_surface_t* surface, int radius);
// Lays a halo of `colour` under everything drawn so far: the canvas's own
// alpha, blurred by `radius` pixels, at `strength` (0..1) opacity.
void addHalo(Canvas& canvas, int radius, const Colour& colour, double strength);

}  // namespace mediagen
