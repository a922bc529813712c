/*
 * Keeps one image surface for the whole grid: construction paints it dark, place() draws a scene's
 * scaled frame and two text lines into its cell, and write() outputs the result as PNG. Scenes can
 * be placed in any order before write(); a cell not placed stays background.
 */
#include "tools/render/ShowContactSheet.h"

#include "tools/render/PngOutput.h"

#include <cairo.h>

#include <cstdio>

ShowContactSheet::ShowContactSheet()
    : sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * (thumbWidth + gap) + gap,
                                       rows * (thumbHeight + labelHeight + gap) + gap)) {
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
}

ShowContactSheet::~ShowContactSheet() { cairo_surface_destroy(sheet); }

void ShowContactSheet::place(int scene, SDL_Surface* screen, int demoTime) {
    // Cells run row by row: scene 7 is cell 6, column 1 of row 1, so left is 8 + 264 = 272 and top
    // 8 + 236 = 244.
    const int cell = scene - 1;
    const double left = gap + (cell % columns) * (thumbWidth + gap);
    const double top = gap + (cell / columns) * (thumbHeight + labelHeight + gap);
    cairo_t* cr = cairo_create(sheet);

    cairo_surface_t* view = cairoViewOf(screen);
    // The shift and scale apply to the picture only; the text is positioned in sheet pixels.
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, double(thumbWidth) / screen->w, double(thumbHeight) / screen->h);
    cairo_set_source_surface(cr, view, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(view);

    char label[64];
    std::snprintf(label, sizeof label, "%d  %s", scene, script::scenes[cell].title);
    char time[32];
    // Milliseconds are zero-padded: 61005 gives 61.005 s.
    std::snprintf(time, sizeof time, "%d.%03d s", demoTime / 1000, demoTime % 1000);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
    cairo_move_to(cr, left + 2, top + thumbHeight + 16);
    cairo_show_text(cr, label);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, 0.65, 0.65, 0.7);
    cairo_move_to(cr, left + 2, top + thumbHeight + 31);
    cairo_show_text(cr, time);
    cairo_destroy(cr);
}

bool ShowContactSheet::write(OutputFile& file, std::string& error) {
    // Completes pending drawing before the pixels are read.
    cairo_surface_flush(sheet);
    return writeCairoPng(sheet, file, error);
}
