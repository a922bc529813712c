#pragma once
// The card a shared video opens with: a warning that the show flashes fast,
// and for how long the card stands. Drawn with Cairo's own text, light on
// black, at the show's size; the capture writes it before the show's frames
// and silence before the music.
#include <SDL.h>

namespace warning_card {

// How long the card stands, milliseconds: long enough to read it twice.
constexpr int durationMs = 4000;

// The chapter title of the card.
constexpr const char* title = "Warning: flashing images";

// Paints the card over the whole 32-bit X8R8G8B8 surface.
void draw(SDL_Surface* surface);

}  // namespace warning_card
