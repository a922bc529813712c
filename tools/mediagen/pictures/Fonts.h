#pragma once
// The fonts the pictures are lettered with, found through fontconfig in the
// installed Debian packages. A missing font is an error, never a silent
// substitute: fontconfig always answers with *some* font, so the family it
// returns is checked against the one asked for.
#include <cairo.h>

#include <string>

namespace mediagen {

struct FontFamily {
    const char* family;    // fontconfig family name, e.g. "Gamaliel"
    const char* style;     // fontconfig style, e.g. "Bold"; nullptr for any
    const char* package;   // Debian package that ships it, named in the error
};

// Blackletter for the logo, the credit labels and the closing flash.
inline constexpr FontFamily blackletterFont{"Gamaliel", nullptr, "fonts-gamaliel"};
// The glyph sheet's face: the logo's blackletter, so the story and the names
// read in the hand of the title and the headings.
inline constexpr FontFamily storyFont = blackletterFont;
// Its digits: the blackletter's old-style figures read as letters (1 as i,
// 0 as o) in names such as "Gr1ml0ck", so the sheet takes lining figures
// from a bold serif.
inline constexpr FontFamily digitFont{"DejaVu Serif", "Bold", "fonts-dejavu-core"};
// Monospaced characters of the ASCII-art picture.
inline constexpr FontFamily asciiFont{"DejaVu Sans Mono", "Bold", "fonts-dejavu-core"};
// Labels of the contact sheet.
inline constexpr FontFamily labelFont{"DejaVu Sans", "Bold", "fonts-dejavu-core"};

// The font file of a family, or throws std::runtime_error naming the family
// and the package to install.
std::string findFontFile(const FontFamily& font);

// A Cairo font face for the family, loaded once and kept for the process.
cairo_font_face_t* fontFace(const FontFamily& font);

}  // namespace mediagen
