#include "pictures/Icon.h"

#include "common/AtomicFile.h"
#include "pictures/Canvas.h"
#include "pictures/Palette.h"
#include "pictures/Shapes.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace mediagen {

namespace {

// Everything below is laid out on a 512-unit square.
constexpr double design = 512;

// Rounded-square path inset by `inset` units with corner radius `radius`.
void roundedSquare(cairo_t* cr, double inset, double radius) {
    const double a = inset, b = design - inset;
    cairo_new_sub_path(cr);
    cairo_arc(cr, b - radius, a + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, b - radius, b - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, a + radius, b - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, a + radius, a + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

const std::vector<int>& iconSizes() {
    // tools/CMakeLists.txt reads this line to know the files the icon target makes.
    static const std::vector<int> iconSizesInPixels = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return iconSizesInPixels;
}

void paintIcon(cairo_t* cr, double size) {
    // Small icons get fewer, bigger shapes: one pixel of a 16-pixel icon is
    // 32 units here, so a moon's craters or a bat's fingers would be mud.
    const bool detailed = size >= 48;
    // Up to 64 pixels the square's edges and its rim sit on whole pixels (a
    // half-covered edge pixel reads as a blur at these sizes) and the pupils
    // are at least a pixel wide. The eyes keep their places: moved onto the
    // pixel grid, the two eyes of the 16-pixel icon would run together.
    const bool snapped = size <= 64;
    const double px = design / size;  // units per pixel
    auto snap = [&](double units) { return snapped ? std::round(units / px) * px : units; };
    cairo_save(cr);
    cairo_scale(cr, size / design, size / design);

    // The night: zenith blue down to the violet of the horizon. A rounded
    // corner of at least four pixels keeps the corner pixels clear.
    const double inset = snapped ? (size < 32 ? 0 : px) : detailed ? 20 : 8;
    const double radius = snapped ? std::max(4 * px, snap(design * 0.17)) : detailed ? 96 : 72;
    roundedSquare(cr, inset, radius);
    fillVertical(cr, inset, palette::nightTop, design - inset, palette::dusk, true);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    if (detailed) {
        // The bat flies across the middle of a big moon, so its wings stand
        // out black on the bright face even at 48 pixels.
        shapes::moon(cr, 356, 150, 92, palette::moon, palette::moonHalo);
        shapes::batPath(cr, 356, 160, 168, 0.75);
        fillWith(cr, palette::ink);
    }
    // The eyes' own light on the dark around them.
    const double eyeY = detailed ? 330 : 268;
    glow(cr, 256, eyeY, detailed ? 230 : 250, withAlpha(palette::ember, 0.30));
    // The eyes, as in the opening: tilted so the inner corners sit low.
    const double spread = detailed ? 112 : 124;   // units from the middle to each eye
    const double rx = detailed ? 94 : 112;        // half-width of each almond
    const double ry = detailed ? 50 : 66;         // half-height
    // The pupil, as a share of rx: at least one pixel wide (two from 48 up).
    const double slitPixels = size < 40 ? 1 : 2;
    const double slit = snapped ? slitPixels * px / (2 * rx) : detailed ? 0.16 : 0.22;
    for (int side : {-1, 1}) {
        const double cx = 256 + side * spread;
        glow(cr, cx, eyeY, rx * 1.5, withAlpha(palette::eyeGlow, 0.35));
        shapes::catEye(cr, cx, eyeY, rx, ry, -side * 0.22, slit, rx * 0.16, ry * 0.22, detailed ? 0.9 : 0.0);
    }
    cairo_restore(cr);  // the square's clip
    // A moonlit rim one pixel wide (eight units on the big sizes) inside the
    // edge, so the square stands out on a dark panel.
    const double rim = snapped ? px : 8;
    cairo_new_path(cr);
    roundedSquare(cr, inset + rim / 2, radius - rim / 2);
    strokeWith(cr, hex(0x8a94d0), rim);
    cairo_restore(cr);
}

std::vector<unsigned char> iconSvgBytes() {
    std::vector<unsigned char> bytes;
    auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(append, &bytes, design, design);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    // Pixels rather than cairo's default points, so the document says 512 x 512.
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    paintIcon(cr, design);
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write the icon as SVG");
    return bytes;
}

void writeIcons(const std::string& folder) {
    writeFileAtomically(folder + "/murkwen.svg", iconSvgBytes());
    std::printf("icons: murkwen.svg\n");
    for (int size : iconSizes()) {
        Canvas canvas(size, size, Storage::Transparent);
        paintIcon(canvas.cr, size);
        const std::string name = "murkwen-" + std::to_string(size) + ".png";
        canvas.save(folder + "/" + name);
        std::printf("icons: %s\n", name.c_str());
    }
    std::fflush(stdout);
}

}  // namespace mediagen
