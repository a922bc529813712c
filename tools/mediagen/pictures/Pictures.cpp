#include "pictures/Pictures.h"

#include "media/MediaManifest.h"
#include "pictures/Fonts.h"

#include <cstdio>

namespace mediagen {

using media::fileOf;
using media::Picture;

const std::vector<PictureRecipe>& allPictures() {
    static const std::vector<PictureRecipe> pictures = {
        {fileOf(Picture::eyes), 56, 24, Storage::Transparent, paintEyes},
        {fileOf(Picture::match), 64, 100, Storage::Transparent, paintMatch},
        {fileOf(Picture::litMatch), 64, 100, Storage::Transparent, paintLitMatch},
        {fileOf(Picture::castle), 640, 480, Storage::Opaque, paintCastle},
        {fileOf(Picture::bat), 128, 72, Storage::Transparent, paintBat},
        {fileOf(Picture::asciiArt), 640, 190, Storage::Transparent, paintAsciiArt},
        {fileOf(Picture::logo), 450, 170, Storage::Transparent, paintLogo},
        {fileOf(Picture::fladder), 60, 34, Storage::Transparent, paintFladder},
        {fileOf(Picture::witchSmall), 220, 120, Storage::Transparent, paintWitchSmall},
        {fileOf(Picture::witchBig), 640, 480, Storage::Transparent, paintWitchBig},
        {fileOf(Picture::frame), 640, 480, Storage::Transparent, paintFrame},
        {fileOf(Picture::batBackdrop), 640, 480, Storage::Opaque, paintBatBackdrop},
        {fileOf(Picture::creditGraphics), 260, 45, Storage::Transparent, paintCreditGraphics},
        {fileOf(Picture::creditProgramming), 260, 45, Storage::Transparent, paintCreditProgramming},
        {fileOf(Picture::creditMusic), 260, 45, Storage::Transparent, paintCreditMusic},
        {fileOf(Picture::chickenCorpse), 230, 180, Storage::Transparent, paintChickenCorpse},
        {fileOf(Picture::scr1), 640, 480, Storage::Transparent, paintScratches},
        {fileOf(Picture::scr2), 640, 480, Storage::Transparent, paintLightning},
        {fileOf(Picture::scr3), 640, 480, Storage::Transparent, paintGhostSkull},
        {fileOf(Picture::scr4), 640, 480, Storage::Transparent, paintGiantEyes},
        {fileOf(Picture::scr5), 640, 480, Storage::Transparent, paintBloodSplash},
        // 68 cells of 20 x 100; white is its colour key, so it has no alpha.
        {media::glyphSheetFile, 68 * 20, 100, Storage::Opaque, paintGlyphSheet},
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
