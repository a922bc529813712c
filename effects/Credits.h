#pragma once
// The title page and the credits page: the chicken corpse, the ASCII art
// bobbing on a slow sine, the logo trembling (and now and then missing for a
// frame), and on the credits page three credit pictures and five names, each
// trembling by 0 to 10 pixels right and down in every frame.
#include "draw/BitmapFont.h"
#include "effects/Stage.h"

class Credits {
public:
    // Builds the font from the glyph sheet in the media folder.
    explicit Credits(const Stage& stage);

    // Black screen, corpse, art, logo. Draws 1 number (logo left out) or 3.
    void drawTitle();

    // The title page, then the credits over it. Draws 17 or 19 numbers.
    void drawCredits();

    Stage stage;      // where and with what the pages draw
    BitmapFont font;  // the names' font, owned by the credits
};
