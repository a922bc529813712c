// The native demo's keys: on a press only, by the key and not the
// character, the show knows Escape and G and the card Space and Enter too.
#include "shell/Keys.h"

#include <gtest/gtest.h>

namespace {

// Builds a key event by hand, so the cases need no window or event queue. Value-initialising the
// union leaves every field not set below at zero, including the keysym's unicode character.
SDL_Event keyEvent(Uint8 type, SDLKey key, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    // The state follows from the type, so a press and its release can't contradict each other:
    // SDL_KEYUP gives SDL_RELEASED.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // The symbol names the key, so Shift+G is still SDLK_g and differs from g only in mod.
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    return event;
}

TEST(Keys, ShowAndCard) {
    using S = ShowAction;
    using C = CardAction;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    struct Case {
        const char* what;
        SDL_Event event;
        ShowAction show;
        CardAction card;
    };
    // Each row runs one event through both mappings; Space, for instance, must give none in the
    // show but start on the card.
    const Case cases[] = {
        {"Escape", keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), S::quit, C::quit},
        {"window closed", quit, S::quit, C::quit},
        {"g", keyEvent(SDL_KEYDOWN, SDLK_g), S::gentle, C::startGently},
        {"Shift+G", keyEvent(SDL_KEYDOWN, SDLK_g, KMOD_LSHIFT), S::gentle, C::startGently},
        {"Caps Lock G", keyEvent(SDL_KEYDOWN, SDLK_g, KMOD_CAPS), S::gentle, C::startGently},
        {"g released", keyEvent(SDL_KEYUP, SDLK_g), S::none, C::none},
        {"Escape released", keyEvent(SDL_KEYUP, SDLK_ESCAPE), S::none, C::none},
        {"Space", keyEvent(SDL_KEYDOWN, SDLK_SPACE), S::none, C::start},
        {"Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN), S::none, C::start},
        {"keypad Enter", keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), S::none, C::start},
        {"Space released", keyEvent(SDL_KEYUP, SDLK_SPACE), S::none, C::none},
        {"h", keyEvent(SDL_KEYDOWN, SDLK_h), S::none, C::none},
        {"mouse", motion, S::none, C::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as ints so that a mismatch prints as plain numbers.
        EXPECT_EQ(int(showActionOf(c.event)), int(c.show));
        EXPECT_EQ(int(cardActionOf(c.event)), int(c.card));
    }
}

}  // namespace
