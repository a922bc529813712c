/*
 * Paints the warning as centred text on a black 640 by 480 canvas and saves it as a picture. The
 * text runs top to bottom: each paragraph returns the height where the next may start, so the
 * calls must keep their order. Font face and colour are state of the shared cairo context, set
 * before the text that uses them.
 */
#include "pictures/WarningCard.h"

#include "pictures/Canvas.h"
#include "pictures/Fonts.h"
#include "pictures/Palette.h"
#include "show/Script.h"
#include "show/WarningWords.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace mediagen {

namespace {

constexpr int width = 640, height = 480;  // the show's screen, pixels
constexpr double margin = 48;             // left and right, pixels

// "3 min 14 s", "30 s": a demo time as the page gives lengths.
std::string spoken(int ms) {
    // Rounds to the nearest second before splitting, so 59500 ms gives 60 and reads "1 min 0 s",
    // not "60 s".
    const int seconds = (ms + 500) / 1000;
    if (seconds < 60) return std::to_string(seconds) + " s";
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

// `text` broken into lines no wider than the card allows, in the current font.
std::vector<std::string> wrapped(cairo_t* cr, const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        cairo_text_extents_t e;
        cairo_text_extents(cr, longer.c_str(), &e);
        // The limit is 640 - 2 * 48 = 544 pixels. A single word wider than that still gets its own
        // line, since an empty line is never pushed.
        if (!line.empty() && e.x_advance > width - 2 * margin) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Writes `text` centred from `y` down, wrapped; returns the y below it.
double paragraph(cairo_t* cr, const std::string& text, double y, double size) {
    // Must precede wrapped(), which measures with the context's current size.
    cairo_set_font_size(cr, size);
    for (const std::string& line : wrapped(cr, text)) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        cairo_move_to(cr, (width - e.x_advance) / 2, y);
        cairo_show_text(cr, line.c_str());
        y += size * 1.35;
    }
    return y;
}

}  // namespace

void writeWarningCard(const std::string& folder) {
    Canvas card(width, height, Storage::Opaque);
    cairo_t* cr = card.cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_font_face(cr, fontFace(labelFont));

    cairo_set_source_rgb(cr, 0.95, 0.78, 0.2);
    // y is a text baseline: one line here gives 112 + 38 * 1.35 + 14 = 177.3 for the next
    // paragraph.
    double y = paragraph(cr, "Warning", 112, 38) + 14;
    cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
    y = paragraph(cr, warning::flashing, y, 21) + 12;
    const std::string when = "The show lasts " + spoken(script::musicEnd) + ". Fast flashing starts " +
                             spoken(warning::flashingFrom) + " in; from " + spoken(warning::wholeScreenFrom) +
                             " to the end the whole screen flashes.";
    y = paragraph(cr, when, y, 18) + 12;
    y = paragraph(cr, warning::gentleKey, y, 18) + 20;
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
    paragraph(cr, warning::keys, y, 16);

    card.save(folder + "/" + warningCardFile);
    std::printf("warning card: %s\n", warningCardFile);
    std::fflush(stdout);
}

}  // namespace mediagen
