// Murkwen: a self-running demo. Takes no arguments; ends with status 1 on
// every way out, also after Escape.
#include "shell/Demo.h"

#include <SDL.h>

int main(int, char**) { runDemo(); }
