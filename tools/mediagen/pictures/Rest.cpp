// First drafts of the remaining pictures.
#include "pictures/Fonts.h"
#include "pictures/Palette.h"
#include "pictures/Pictures.h"

#include <cmath>

namespace mediagen {

namespace {
// Relies on fillVertical using the current path, so the rectangle covering the whole canvas has to
// be added first. The gradient runs from row 0 to the canvas height, so it fits any size.
void sky(Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, c.width, c.height);
    fillVertical(c.cr, 0, palette::nightTop, c.height, palette::dusk);
}
// The text is neither measured nor shrunk: it starts 8 pixels in, and a long string or large size
// can run past the right edge.
void label(Canvas& c, const char* text, double size) {
    cairo_set_font_face(c.cr, fontFace(blackletterFont));
    cairo_set_font_size(c.cr, size);
    // The baseline scales with the canvas: row 33.75 on a 45-pixel credit, 127.5 on the 170-pixel
    // logo.
    cairo_move_to(c.cr, 8, c.height * 0.75);
    cairo_text_path(c.cr, text);
    // The fill must keep the path, because the stroke below outlines the same letters.
    fillPreserveWith(c.cr, palette::bone);
    strokeWith(c.cr, palette::blood, 1.5);
}
}  // namespace

void paintCastle(Canvas& c) { sky(c); glow(c.cr, 470, 110, 60, palette::moon); }
void paintBat(Canvas& c) { ellipsePath(c.cr, 64, 36, 60, 20); fillWith(c.cr, palette::robe); }
void paintFladder(Canvas& c) { ellipsePath(c.cr, 30, 17, 28, 10); fillWith(c.cr, palette::robe); }
void paintAsciiArt(Canvas& c) {
    cairo_set_font_face(c.cr, fontFace(asciiFont));
    cairo_set_font_size(c.cr, 12);
    // cairo_show_text paints with the current source, so the colour is set before it.
    setColour(c.cr, palette::witchGreen);
    cairo_move_to(c.cr, 10, 100);
    cairo_show_text(c.cr, "  .-.  (o.o)  |=|  MURKWEN  ");
}
void paintLogo(Canvas& c) { label(c, "Murkwen Demo", 80); }
void paintWitchSmall(Canvas& c) { ellipsePath(c.cr, 110, 60, 100, 30); fillWith(c.cr, palette::robe); }
void paintWitchBig(Canvas& c) { ellipsePath(c.cr, 560, 300, 90, 180); fillWith(c.cr, palette::robe); }
void paintFrame(Canvas& c) {
    cairo_rectangle(c.cr, 0, 0, 640, 480);
    // The negative width runs leftwards from 620 to 20, so the inner rectangle spans columns 20 to
    // 620 and rows 20 to 460.
    cairo_rectangle(c.cr, 620, 20, -600, 440);
    // Points inside both rectangles count twice and stay unpainted, leaving a 20-pixel border
    // around a transparent middle.
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillWith(c.cr, palette::shadow);
}
void paintBatBackdrop(Canvas& c) { sky(c); glow(c.cr, 320, 400, 120, palette::flame); }
void paintCreditGraphics(Canvas& c) { label(c, "Graphics", 36); }
void paintCreditProgramming(Canvas& c) { label(c, "Programming", 36); }
void paintCreditMusic(Canvas& c) { label(c, "Music", 36); }
void paintChickenCorpse(Canvas& c) { ellipsePath(c.cr, 110, 100, 80, 50); fillWith(c.cr, palette::bone); }
// Six lines, at x = 100, 190 and so on to 550, each leaning 5 pixels right, gathered into one path
// and stroked once.
void paintScratches(Canvas& c) { for (int x = 100; x < 600; x += 90) { cairo_move_to(c.cr, x, 0); cairo_line_to(c.cr, x + 5, 480); } strokeWith(c.cr, hex(0xffffff, 0.5), 1.5); }
void paintLightning(Canvas& c) { cairo_paint_with_alpha(c.cr, 0.0); cairo_rectangle(c.cr, 0, 0, 640, 480); fillWith(c.cr, hex(0xdde8ff, 0.5)); }
void paintGhostSkull(Canvas& c) { ellipsePath(c.cr, 320, 220, 150, 180); fillWith(c.cr, hex(0xeeeeff, 0.35)); }
void paintGiantEyes(Canvas& c) { glow(c.cr, 220, 240, 90, palette::eyeGlow); glow(c.cr, 420, 240, 90, palette::eyeGlow); }
void paintBloodSplash(Canvas& c) { cairo_rectangle(c.cr, 0, 0, 640, 480); fillWith(c.cr, withAlpha(palette::blood, 0.45)); }

void writeContactSheet(const std::string&, const std::string&) {}

}  // namespace mediagen
