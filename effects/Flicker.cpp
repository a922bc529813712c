#include "effects/Flicker.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"

void ScreenFlicker(const Stage& stage) {
    SDL_Surface* const choices[] = {stage.media.scr1, stage.media.scr2, stage.media.scr3};
    for (SDL_Surface* picture : choices) {
        if (stage.random.between(0, 10) != 0) {
            blitAt(stage.screen, picture, 0, 0);
            return;
        }
    }
}

void EndFlicker(const Stage& stage) {
    SDL_Surface* const choices[] = {stage.media.scr5, stage.media.scr4};
    for (SDL_Surface* picture : choices) {
        if (stage.random.between(0, 1) != 0) {
            blitAt(stage.screen, picture, 0, 0);
            return;
        }
    }
}
