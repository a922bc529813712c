#include "pictures/Pictures.h"

#include "draw/GlyphLayout.h"
#include "pictures/Fonts.h"

#include <cstdio>

namespace mediagen {

namespace {

// What a picture is painted as: its size, storage and painter.
struct Recipe {
    int width, height;        // pixels
    Storage storage;          // opaque RGB or RGBA with transparency
    void (*paint)(Canvas&);   // draws the whole picture into a fresh canvas
};

// One recipe per row of the media table, named after the row's identifier:
// a row added there without a recipe here does not compile.
namespace recipe {
constexpr Recipe eyes{56, 24, Storage::Transparent, paintEyes};
constexpr Recipe match{64, 100, Storage::Transparent, paintMatch};
constexpr Recipe litMatch{64, 100, Storage::Transparent, paintLitMatch};
constexpr Recipe castle{640, 480, Storage::Opaque, paintCastle};
constexpr Recipe bat{128, 72, Storage::Transparent, paintBat};
constexpr Recipe asciiArt{640, 190, Storage::Transparent, paintAsciiArt};
constexpr Recipe logo{450, 170, Storage::Transparent, paintLogo};
constexpr Recipe fladder{60, 34, Storage::Transparent, paintFladder};
constexpr Recipe witchSmall{220, 120, Storage::Transparent, paintWitchSmall};
constexpr Recipe witchBig{640, 480, Storage::Transparent, paintWitchBig};
constexpr Recipe frame{640, 480, Storage::Transparent, paintFrame};
constexpr Recipe batBackdrop{640, 480, Storage::Opaque, paintBatBackdrop};
constexpr Recipe creditGraphics{260, 45, Storage::Transparent, paintCreditGraphics};
constexpr Recipe creditProgramming{260, 45, Storage::Transparent, paintCreditProgramming};
constexpr Recipe creditMusic{260, 45, Storage::Transparent, paintCreditMusic};
constexpr Recipe chickenCorpse{230, 180, Storage::Transparent, paintChickenCorpse};
constexpr Recipe scr1{640, 480, Storage::Transparent, paintScratches};
constexpr Recipe scr2{640, 480, Storage::Transparent, paintLightning};
constexpr Recipe scr3{640, 480, Storage::Transparent, paintGhostSkull};
constexpr Recipe scr4{640, 480, Storage::Transparent, paintGiantEyes};
constexpr Recipe scr5{640, 480, Storage::Transparent, paintBloodSplash};
// One row of cells; white is its colour key, so it has no alpha.
constexpr Recipe alphabet{glyphs::sheetWidth, glyphs::cellHeight, Storage::Opaque, paintGlyphSheet};
}  // namespace recipe

}  // namespace

const std::vector<PictureRecipe>& allPictures() {
    // The table's pictures, then its glyph sheet.
    static const std::vector<PictureRecipe> pictures = {
#define MEDIA_PICTURE(identifier, file) \
    {file, recipe::identifier.width, recipe::identifier.height, recipe::identifier.storage, recipe::identifier.paint},
#define MEDIA_GLYPH_SHEET MEDIA_PICTURE
#include "media/MediaTable.def"
    };
    return pictures;
}

void writePictures(const std::string& folder) {
    // Every font is looked up before anything is painted, so a missing font
    // stops the run before the first file is written.
    for (const FontFamily* font : {&blackletterFont, &storyFont, &digitFont, &asciiFont}) fontFace(*font);
    const auto& pictures = allPictures();
    int done = 0;
    for (const PictureRecipe& recipe : pictures) {
        Canvas canvas(recipe.width, recipe.height, recipe.storage);
        recipe.paint(canvas);
        canvas.save(folder + "/" + recipe.file);
        std::printf("pictures: %2d/%zu %s\n", ++done, pictures.size(), recipe.file);
        std::fflush(stdout);
    }
}

}  // namespace mediagen
