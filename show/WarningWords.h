#pragma once
// The words that warn of the default show's flashing before it starts, as
// data: the web page's prompt says the first sentence (web/page/index.html,
// #warning, checked by a test), and the native demo's card, painted by the
// media generator (--only warning) and shown by the launcher's
// MURKWEN_WARNING=1, says them all. The moments come from the script.
// Plain data without SDL.
#include "show/Script.h"

namespace warning {

// The page's own sentence.
constexpr const char* flashing =
    "This show contains fast flashing images, which can trigger seizures in people with photosensitive epilepsy.";

// The first fast flashing: the title page trembles and loses its logo.
constexpr int flashingFrom = script::startOf(4);  // milliseconds of demo time
// From here to the end the whole screen flashes.
constexpr int wholeScreenFrom = script::startOf(9);  // milliseconds of demo time

// What the native card says of the keys.
constexpr const char* gentleKey = "Press G at any time to play it gently, each picture held for a quarter of a second.";
constexpr const char* keys = "Space or Enter: start now.  Escape: end.";

// How long the native card stands before the show starts, milliseconds:
// long enough to read it once, slowly.
constexpr int cardMs = 8000;

}  // namespace warning
