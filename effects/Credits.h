#pragma once
// The title page and the credits page: the chicken corpse, the ASCII art
// bobbing on a slow sine, the logo trembling (and now and then missing for a
// frame), and on the credits page three credit pictures and five names, each
// trembling by 0 to 10 pixels right and down in every frame.
#include "draw/BitmapFont.h"
#include "effects/Stage.h"

class Credits {
public:
    // A name on the credits page. The blanks are part of the text: each takes
    // a character cell.
    struct Name {
        const char* text;
        int x, y;  // base position of the first cell, pixels
    };
    static constexpr int nameCount = 5;
    // The names, in drawing order; a name belongs to the credit picture whose
    // row it lies in (from that picture's row to the next one's).
    static const Name names[nameCount];
    // The three credit pictures, top to bottom: the words each shows (the
    // media generator paints them: tools/mediagen/pictures/Lettering.cpp)
    // and its row on the page, pixels.
    static constexpr const char* roles[3] = {"Programming", "Graphics", "Music"};
    static constexpr int roleRows[3] = {300, 350, 400};

    // How far a trembling item is moved this frame.
    struct Jitter {
        int x, y;  // pixels right and down, 0..10
    };
    // The random choices of the title page.
    struct TitleChoices {
        bool logoShown;  // false one frame in eleven
        Jitter logo;     // drawn only when the logo is shown
    };
    // The random choices that the credits add to the title page's.
    struct CreditChoices {
        Jitter pictures[3];  // the three credit pictures, top to bottom
        Jitter names[nameCount];  // the five names, in drawing order
    };

    // Builds the font from the glyph sheet in the media folder.
    explicit Credits(const Stage& stage);

    // The title's draws: 1 number (logo left out) or 3.
    TitleChoices chooseTitle();
    // The credits' draws after the title's: 16.
    CreditChoices chooseCredits();

    // Black screen, corpse, art, logo, as the choices say; draws no number.
    void drawTitle(const TitleChoices& choices);

    // The title page, then the credits over it; draws no number.
    void drawCredits(const TitleChoices& title, const CreditChoices& credits);

    Stage stage;      // where and with what the pages draw
    BitmapFont font;  // the names' font, owned by the credits
};
