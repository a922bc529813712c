/*
 * Picks an overlay from random draws and, separately, blits the chosen picture at the screen's
 * top-left corner; choosing touches no pixels and drawing uses no random numbers.
 */
#include "effects/Flicker.h"

#include "draw/Screen.h"

Overlay chooseScreenFlicker(RandomSource& random) {
    // Draws of 0 then 7 return scr2; an extra draw here would shift the random results that
    // follow.
    for (Overlay choice : {Overlay::scr1, Overlay::scr2, Overlay::scr3})
        if (random.between(0, 10) != 0) return choice;
    return Overlay::none;
}

Overlay chooseEndFlicker(RandomSource& random) {
    for (Overlay choice : {Overlay::scr5, Overlay::scr4})
        if (random.between(0, 1) != 0) return choice;
    return Overlay::none;
}

void drawOverlay(const Stage& stage, Overlay overlay) {
    // For a named overlay, this is null after the switch only when the stage's own picture is
    // null.
    SDL_Surface* picture = nullptr;
    switch (overlay) {
        case Overlay::none: return;
        case Overlay::scr1: picture = stage.media.scr1; break;
        case Overlay::scr2: picture = stage.media.scr2; break;
        case Overlay::scr3: picture = stage.media.scr3; break;
        case Overlay::scr4: picture = stage.media.scr4; break;
        case Overlay::scr5: picture = stage.media.scr5; break;
    }
    blitAt(stage.screen, picture, 0, 0);
}

void ChickenCorpse(const Stage& stage) { blitAt(stage.screen, stage.media.chickenCorpse, 0, 0); }
