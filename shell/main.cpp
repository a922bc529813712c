// Murkwen: a self-running demo. Takes no arguments; ends with status 1 on
// every way out, also after Escape.
#include "shell/Demo.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>

int main(int, char**) {
    // Pictures that cannot be prepared count as missing, and the effects'
    // buffers are sized by the screen; if memory still runs out, the demo
    // says so and ends like every other way out.
    try {
        runDemo();
    } catch (const std::bad_alloc&) {
        std::fputs("murkwen: out of memory\n", stderr);
        std::exit(1);
    }
}
