/*
 * Wraps a cairo image surface and its context as a picture, adds path and fill helpers, and works
 * directly on pixels for blur, rim light and halos. Painters build a path on the context, then a
 * fill or stroke helper sets the source and uses the path up unless it is asked to keep it.
 * Helpers share the context's state, so a source or line width they set stays in force afterwards.
 * Pixel work is bracketed by a cairo flush and a dirty mark, and encoding to PNG also flushes
 * first.
 */
#include "pictures/Canvas.h"

#include "common/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace mediagen {

// Blends opacity along with the colour: 0.2 toward 0.6 at amount 0.25 gives 0.3. The amount is not
// clamped, so values outside 0..1 run past the two ends.
Colour mix(const Colour& from, const Colour& to, double amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount};
}

// Replaces the opacity rather than multiplying it, so a colour at 0.5 given 0.8 ends at 0.8.
Colour withAlpha(const Colour& colour, double alpha) { return {colour.r, colour.g, colour.b, alpha}; }

Canvas::Canvas(int w, int h, Storage kind) : width(w), height(h), storage(kind) {
    surface = cairo_image_surface_create(kind == Storage::Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    // On failure cairo hands back an error surface, not null, so the status is what has to be
    // tested.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a picture surface");
    cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Opaque pictures start as solid black; transparent ones keep the cleared, fully transparent
    // pixels cairo creates.
    if (kind == Storage::Opaque) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
}

// The context holds its own reference to the surface, so both references must be dropped before
// the pixels are freed.
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

std::vector<unsigned char> Canvas::pngBytes() {
    cairo_surface_flush(surface);
    std::vector<unsigned char> bytes;
    // Cairo calls this with successive chunks. The lambda captures nothing so that it converts to
    // a C callback, and the vector travels through the closure pointer instead.
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a PNG picture");
    return bytes;
}

// Encoding finishes before the writer is called, so a failed encode throws without touching the
// file.
void Canvas::save(const std::string& path) { writeFileAtomically(path, pngBytes()); }

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void fillWith(cairo_t* cr, const Colour& c) {
    setColour(cr, c);
    cairo_fill(cr);
}

void fillPreserveWith(cairo_t* cr, const Colour& c) {
    setColour(cr, c);
    cairo_fill_preserve(cr);
}

// The width is measured in the user space in force at the stroke, so a caller that scaled to build
// its path should restore first to keep the line even.
void strokeWith(cairo_t* cr, const Colour& c, double width) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Rows above y0 take the top colour and rows below y1 the bottom one, since cairo pads gradients
// past their ends.
void fillVertical(cairo_t* cr, double y0, const Colour& top, double y1, const Colour& bottom, bool preserve) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    if (preserve) cairo_fill_preserve(cr); else cairo_fill(cr);
    // The context keeps its own reference to the source, so the local one can be dropped at once.
    cairo_pattern_destroy(gradient);
}

// Start with no current point, or cairo joins it to the circle with a straight line. The fill uses
// up the path.
void glow(cairo_t* cr, double x, double y, double radius, const Colour& inner) {
    cairo_pattern_t* gradient = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, inner.a);
    // The middle stop makes a bright core with a long faint tail: with radius 100, opacity is down
    // to 45% of the inner value at 35 pixels.
    cairo_pattern_add_color_stop_rgba(gradient, 0.35, inner.r, inner.g, inner.b, inner.a * 0.45);
    cairo_pattern_add_color_stop_rgba(gradient, 1, inner.r, inner.g, inner.b, 0);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// Scales a unit circle, so both radii must be nonzero: a zero scale puts the context into a
// lasting error state. Restoring before any stroke keeps the pen round instead of stretched with
// the ellipse.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void polylinePath(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        if (first) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
        first = false;
    }
}

void polygonPath(cairo_t* cr, std::initializer_list<Point> points) {
    polylinePath(cr, points);
    cairo_close_path(cr);
}

namespace {

// Returns the pattern it was given, so creation and stops fit in one expression; ownership passes
// through unchanged.
cairo_pattern_t* withStops(cairo_pattern_t* pattern, std::initializer_list<ColourStop> stops) {
    for (const ColourStop& stop : stops)
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b, stop.colour.a);
    return pattern;
}

}  // namespace

cairo_pattern_t* linearGradient(double x0, double y0, double x1, double y1, std::initializer_list<ColourStop> stops) {
    return withStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

cairo_pattern_t* radialGradient(double x0, double y0, double r0, double x1, double y1, double r1,
                                std::initializer_list<ColourStop> stops) {
    return withStops(cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

// The caller must not use the pattern again, so a gradient needed for two shapes has to be built
// twice.
void fillWithPattern(cairo_t* cr, cairo_pattern_t* pattern, bool preserve) {
    cairo_set_source(cr, pattern);
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void paintWithPattern(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
}

namespace {

// One horizontal then one vertical running-sum box pass over 4-byte pixels.
void boxPass(uint8_t* data, int width, int height, int stride, int radius) {
    // Results collect here first because the running sum still needs the unblurred values behind
    // the current pixel.
    std::vector<uint32_t> line(std::max(width, height) * 4);
    const int window = 2 * radius + 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = data + y * stride;
        for (int c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            // Seeds the sum for the first pixel, repeating the edge pixel beyond the border. With
            // radius 1, the row 90, 0, 0 starts at 90 + 90 + 0 = 180 and comes out as 60, 30, 0.
            for (int x = -radius; x <= radius; ++x) sum += row[std::clamp(x, 0, width - 1) * 4 + c];
            for (int x = 0; x < width; ++x) {
                // Division rounds down for colour and alpha alike, so a premultiplied colour never
                // ends above its alpha.
                line[x * 4 + c] = sum / window;
                sum += row[std::min(x + radius + 1, width - 1) * 4 + c];
                sum -= row[std::max(x - radius, 0) * 4 + c];
            }
        }
        for (int i = 0; i < width * 4; ++i) row[i] = uint8_t(line[i]);
    }
    // Columns are averaged from the rows already blurred, which together gives a square box at a
    // cost per pixel that hardly depends on the radius.
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 4; ++c) {
            uint32_t sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += data[std::clamp(y, 0, height - 1) * stride + x * 4 + c];
            for (int y = 0; y < height; ++y) {
                line[y * 4 + c] = sum / window;
                sum += data[std::min(y + radius + 1, height - 1) * stride + x * 4 + c];
                sum -= data[std::max(y - radius, 0) * stride + x * 4 + c];
            }
        }
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 4; ++c) data[y * stride + x * 4 + c] = uint8_t(line[y * 4 + c]);
    }
}

}  // namespace

// Expects an image surface with 4 bytes per pixel. Three passes spread a pixel up to 3 * radius
// away, and a radius of zero or less leaves the surface untouched.
void blurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int pass = 0; pass < 3; ++pass) boxPass(data, width, height, stride, radius);
    cairo_surface_mark_dirty(surface);
}

void edgeLight(Canvas& canvas, const SavedPath& shape, double dx, double dy, const Colour& colour, int soft) {
    // The work happens on a layer just big enough for the shape and its blur
    // (blurring the whole canvas for every nail costs seconds), cut to the
    // canvas so its edges clamp the blur as the canvas's would.
    double x0, y0, x1, y1;
    cairo_t* probe = canvas.cr;
    cairo_save(probe);
    cairo_new_path(probe);
    shape.append(probe);
    // These extents are in user space but serve as pixel positions below, so the canvas should be
    // in its plain, untransformed space here.
    cairo_fill_extents(probe, &x0, &y0, &x1, &y1);
    cairo_new_path(probe);
    cairo_restore(probe);
    // Covers the reach of the three blur passes plus 2 pixels spare: soft 4 gives 14, so a shape
    // starting at x 20.5 gets a layer from column 6.
    const double margin = 3.0 * soft + 2;
    const int left = std::max(0, int(std::floor(x0 - margin))), top = std::max(0, int(std::floor(y0 - margin)));
    const int right = std::min(canvas.width, int(std::ceil(x1 + margin)));
    const int bottom = std::min(canvas.height, int(std::ceil(y1 + margin)));
    // The shape and its margin lie wholly off the canvas.
    if (right <= left || bottom <= top) return;
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
    cairo_t* cr = cairo_create(layer);
    // Lets the shape keep its canvas coordinates on the smaller layer.
    cairo_translate(cr, -left, -top);
    shape.append(cr);
    fillWith(cr, colour);
    // Erases where the moved shape lands, leaving the uncovered rim. The fill's opacity counts
    // here, not its black.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_translate(cr, dx, dy);
    shape.append(cr);
    fillWith(cr, hex(0x000000));
    cairo_destroy(cr);
    blurSurface(layer, soft);
    cairo_t* target = canvas.cr;
    cairo_save(target);
    cairo_new_path(target);
    shape.append(target);
    // The blur also spreads outward, and this clip keeps the light inside the shape. Clipping uses
    // up the current path, which is why callers hold a SavedPath.
    cairo_clip(target);
    cairo_set_source_surface(target, layer, left, top);
    cairo_paint(target);
    cairo_restore(target);
    cairo_surface_destroy(layer);
}

// Works on a copy since the blur is done in place. It needs a transparent canvas: where the
// picture is fully opaque, drawing underneath changes nothing.
void addHalo(Canvas& canvas, int radius, const Colour& colour, double strength) {
    cairo_surface_t* halo = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_t* cr = cairo_create(halo);
    cairo_set_source_surface(cr, canvas.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    blurSurface(halo, radius);
    // Under the picture: the halo takes the colour, shaped by the blurred alpha.
    cairo_t* target = canvas.cr;
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgba(target, colour.r, colour.g, colour.b, colour.a * strength);
    // The mask takes just the alpha of the blurred copy, so the picture's own colours do not tint
    // the halo. Colour opacity 0.8 at strength 0.5 gives at most 0.4.
    cairo_mask_surface(target, halo, 0, 0);
    cairo_restore(target);
    cairo_surface_destroy(halo);
}

}  // namespace mediagen
