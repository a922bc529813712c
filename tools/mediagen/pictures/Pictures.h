#pragma once
// Every picture the demo loads: its file name, size, storage and painter.
#include "pictures/Canvas.h"

#include <string>
#include <vector>

namespace mediagen {

struct PictureRecipe {
    const char* file;          // name inside the media folder
    int width, height;         // pixels
    Storage storage;           // opaque RGB or RGBA with transparency
    void (*paint)(Canvas&);    // draws the whole picture into a fresh canvas
};

// The 22 picture files (the 21 of the catalogue and the glyph sheet).
const std::vector<PictureRecipe>& allPictures();

// Paints and writes every picture into `folder`, printing one line each.
void writePictures(const std::string& folder);

// The painters, one per picture (grouped in files by subject).
void paintEyes(Canvas&);
void paintMatch(Canvas&);
void paintLitMatch(Canvas&);
void paintCastle(Canvas&);
void paintBat(Canvas&);
void paintFladder(Canvas&);
void paintAsciiArt(Canvas&);
void paintLogo(Canvas&);
void paintWitchSmall(Canvas&);
void paintWitchBig(Canvas&);
void paintFrame(Canvas&);
void paintBatBackdrop(Canvas&);
void paintCreditGraphics(Canvas&);
void paintCreditProgramming(Canvas&);
void paintCreditMusic(Canvas&);
void paintChickenCorpse(Canvas&);
void paintScratches(Canvas&);
void paintLightning(Canvas&);
void paintGhostSkull(Canvas&);
void paintGiantEyes(Canvas&);
void paintBloodSplash(Canvas&);
void paintGlyphSheet(Canvas&);

// Writes a contact sheet of the pictures found in `mediaFolder` to `outputPath`.
void writeContactSheet(const std::string& mediaFolder, const std::string& outputPath);

}  // namespace mediagen
