#pragma once
// What the native demo's keys and window do, as data: while the show runs,
// and on the warning card before it (MURKWEN_WARNING=1). Key presses only;
// releases and every other event do nothing. G counts with or without
// Shift or Caps Lock (SDL names the key, not the character).
#include <SDL.h>

enum class ShowAction {
    none,
    quit,    // Escape or the window closed: the demo ends
    gentle,  // G: the gentle mode from the next frame on, for good
};

enum class CardAction {
    none,
    start,        // Space or Enter: the show starts now
    startGently,  // G: the gentle show starts now
    quit,         // Escape or the window closed: the demo ends
};

ShowAction showActionOf(const SDL_Event& event);
CardAction cardActionOf(const SDL_Event& event);
