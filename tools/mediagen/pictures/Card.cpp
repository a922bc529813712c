#include "pictures/Card.h"

#include "pictures/Canvas.h"
#include "pictures/Fonts.h"
#include "pictures/Palette.h"
#include "pictures/Pictures.h"
#include "show/Script.h"

#include <cstdio>
#include <string>

namespace mediagen {

namespace {

// Paints `paint` on a canvas of its own and lays it into `cr` scaled by
// `scale` with its top left corner at (x, y).
void layPicture(cairo_t* cr, int width, int height, Storage storage, void (*paint)(Canvas&), double x, double y,
                double scale) {
    Canvas picture(width, height, storage);
    paint(picture);
    cairo_surface_flush(picture.surface);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The show's length as the page's first screen gives it: "3 min 14 s".
std::string showLength() {
    const int seconds = (script::musicEnd + 500) / 1000;
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

}  // namespace

void writeCard(const std::string& folder) {
    Canvas card(cardWidth, cardHeight, Storage::Opaque);
    cairo_t* cr = card.cr;

    // The castle as the opening shows it, widened to the card and raised so
    // that its towers and the moon stay in the picture.
    const double scale = double(cardWidth) / 640;
    layPicture(cr, 640, 480, Storage::Opaque, paintCastle, 0, -0.22 * 480 * scale, scale);

    // Night falling over the foot of the picture, under the line of text.
    cairo_rectangle(cr, 0, 0, cardWidth, cardHeight);
    fillWithPattern(cr, linearGradient(0, 0, 0, cardHeight, {{0.0, {0, 0, 0, 0.15}}, {0.55, {0, 0, 0, 0.25}},
                                                            {0.82, {0, 0, 0, 0.85}}, {1.0, {0, 0, 0, 0.95}}}));

    // The logo, as the title page shows it.
    const double logoScale = 1.6;
    layPicture(cr, 450, 170, Storage::Transparent, paintLogo, (cardWidth - 450 * logoScale) / 2, 70, logoScale);

    // What the page plays, and how long.
    const std::string line = "A self-running demo  \u00b7  " + showLength() + "  \u00b7  best with sound";
    cairo_set_font_face(cr, fontFace(labelFont));
    cairo_set_font_size(cr, 35);
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    const double x = (cardWidth - e.width) / 2 - e.x_bearing, baseline = 575;
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, line.c_str());
    strokeWith(cr, palette::ink, 6);
    cairo_move_to(cr, x, baseline);
    setColour(cr, palette::bone);
    cairo_show_text(cr, line.c_str());

    card.save(folder + "/" + cardFile);
    std::printf("card: %s\n", cardFile);
    std::fflush(stdout);
}

}  // namespace mediagen
