/*
 * Turns a font family into a Cairo face in two steps: fontconfig lists the matching files and one
 * is picked, then FreeType loads it and Cairo wraps it. Faces are cached by file path, so families
 * that resolve to the same file share one. Both steps throw on failure instead of falling back.
 */
#include "pictures/Fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <stdexcept>
#include <strings.h>

namespace mediagen {

namespace {

std::runtime_error missingFont(const FontFamily& font) {
    std::string name = font.family;
    if (font.style) name += std::string(" ") + font.style;
    return std::runtime_error("font \"" + name + "\" not found by fontconfig: install the Debian package " +
                              font.package);
}

}  // namespace

std::string findFontFile(const FontFamily& font) {
    if (!FcInit()) throw std::runtime_error("fontconfig cannot be initialised");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family));
    if (font.style) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(font.style));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_FAMILY, FC_STYLE, nullptr);
    // Listing returns only fonts that match the pattern, whereas fontconfig's matching call would
    // offer a substitute. An empty list therefore means the font is missing.
    FcFontSet* found = FcFontList(nullptr, pattern, wanted);
    std::string best;
    if (found) {
        // Several files can match (e.g. the condensed cut of a family): the
        // shortest path name is the family's plain cut, and the choice is
        // stable from run to run.
        for (int i = 0; i < found->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            // The string fontconfig hands out belongs to the set, so it is copied before the set
            // is destroyed.
            const std::string path = reinterpret_cast<const char*>(file);
            if (best.empty() || path.size() < best.size() || (path.size() == best.size() && path < best))
                best = path;
        }
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (best.empty()) throw missingFont(font);
    return best;
}

cairo_font_face_t* fontFace(const FontFamily& font) {
    static FT_Library library = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;  // by file, kept for the process
    const std::string file = findFontFile(font);
    auto known = faces.find(file);
    if (known != faces.end()) return known->second;
    if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot be initialised");
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot load the font file " + file);
    // Cairo does not take over the FreeType face, which must outlive this one; neither is ever
    // freed here. Callers borrow the result and must not destroy it.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[file] = cairoFace;
    return cairoFace;
}

}  // namespace mediagen
