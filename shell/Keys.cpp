/*
 * Turns one SDL event into one action by two stateless mappings, so the caller keeps any state and
 * acts on the result.
 */
#include "shell/Keys.h"

ShowAction showActionOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return ShowAction::quit;
    // The event is a union: its key part holds a key only once the type says so, hence this test
    // before the switch.
    if (event.type != SDL_KEYDOWN) return ShowAction::none;
    switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            return ShowAction::quit;
        case SDLK_g:
            return ShowAction::gentle;
        default:
            return ShowAction::none;
    }
}

CardAction cardActionOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return CardAction::quit;
    if (event.type != SDL_KEYDOWN) return CardAction::none;
    switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            return CardAction::quit;
        // SDL gives the keypad's Enter a key name of its own.
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return CardAction::start;
        case SDLK_g:
            return CardAction::startGently;
        default:
            return CardAction::none;
    }
}
