#include "pictures/Pictures.h"

#include "pictures/Fonts.h"

#include <cstdio>

namespace mediagen {

const std::vector<PictureRecipe>& allPictures() {
    static const std::vector<PictureRecipe> pictures = {
        {"eyes.png", 56, 24, Storage::Transparent, paintEyes},
        {"match.png", 64, 100, Storage::Transparent, paintMatch},
        {"lit_match.png", 64, 100, Storage::Transparent, paintLitMatch},
        {"castle.png", 640, 480, Storage::Opaque, paintCastle},
        {"bat.png", 128, 72, Storage::Transparent, paintBat},
        {"ascii.png", 640, 190, Storage::Transparent, paintAsciiArt},
        {"murkwen_demo.png", 450, 170, Storage::Transparent, paintLogo},
        {"fladder.png", 60, 34, Storage::Transparent, paintFladder},
        {"witch_small.png", 220, 120, Storage::Transparent, paintWitchSmall},
        {"witch_big.png", 640, 480, Storage::Transparent, paintWitchBig},
        {"frame.png", 640, 480, Storage::Transparent, paintFrame},
        {"1373936.png", 640, 480, Storage::Opaque, paintBatBackdrop},
        {"graphics.png", 260, 45, Storage::Transparent, paintCreditGraphics},
        {"programming.png", 260, 45, Storage::Transparent, paintCreditProgramming},
        {"music.png", 260, 45, Storage::Transparent, paintCreditMusic},
        {"chicken_corpse.png", 230, 180, Storage::Transparent, paintChickenCorpse},
        {"scr1.png", 640, 480, Storage::Transparent, paintScratches},
        {"scr2.png", 640, 480, Storage::Transparent, paintLightning},
        {"scr3.png", 640, 480, Storage::Transparent, paintGhostSkull},
        {"scr4.png", 640, 480, Storage::Transparent, paintGiantEyes},
        {"scr5.png", 640, 480, Storage::Transparent, paintBloodSplash},
        // 68 cells of 20 x 100; white is its colour key, so it has no alpha.
        {"alphabet.png", 68 * 20, 100, Storage::Opaque, paintGlyphSheet},
    };
    return pictures;
}

void writePictures(const std::string& folder) {
    // Every font is looked up before anything is painted, so a missing font
    // stops the run before the first file is written.
    for (const FontFamily* font : {&blackletterFont, &storyFont, &asciiFont}) fontFace(*font);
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
