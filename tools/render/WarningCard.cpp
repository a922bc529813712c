/*
 * Draws the card in one pass from top to bottom with Cairo, through a view of the SDL surface.
 * Nothing is copied back afterwards, so the card reaches the surface only because the view works
 * on its pixels. Font, size and colour are drawing state that each line of text inherits from the
 * calls before it.
 */
#include "tools/render/WarningCard.h"

#include "tools/render/PngOutput.h"

#include <cairo.h>

namespace warning_card {

void draw(SDL_Surface* surface) {
    cairo_surface_t* view = cairoViewOf(surface);
    cairo_t* cr = cairo_create(view);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const double w = surface->w, h = surface->h;
    // Text sizes and places are fractions of the height, so the card keeps
    // its layout at any size the surface has.
    const auto centred = [&](const char* text, double y) {
        // Measured with the font set at the time of the call, so face and size must be chosen
        // first. `y` places the baseline, not the top of the letters.
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text, &extents);
        cairo_move_to(cr, (w - extents.x_advance) / 2, y * h);
        cairo_show_text(cr, text);
    };
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.075);
    cairo_set_source_rgb(cr, 0.95, 0.78, 0.2);
    centred("Warning", 0.30);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, h * 0.045);
    cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
    const char* lines[] = {
        "This show contains fast flashing images",
        "and shaking pictures, which can trigger",
        "seizures in people with photosensitive epilepsy.",
    };
    // Baselines at 0.46, 0.535 and 0.61 of the height: 220.8, 256.8 and 292.8 on a surface 480
    // high.
    for (int i = 0; i < 3; ++i) centred(lines[i], 0.46 + 0.075 * i);
    cairo_set_font_size(cr, h * 0.035);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
    centred("A gentle version holds each picture for a quarter of a second.", 0.78);
    cairo_destroy(cr);
    cairo_surface_flush(view);
    cairo_surface_destroy(view);
}

}  // namespace warning_card
