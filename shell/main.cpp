// murkwen-demo: the self-running demo, started by the launcher `murkwen`
// (shell/launch.cpp) or directly. Takes no arguments; ends with status 1 on
// every way out, also after Escape.
#include "process/StandardStreams.h"
#include "shell/Demo.h"
#include "process/QuitSignal.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>

int main(int, char**) {
    // Before SDL opens its X connection on whatever descriptor is free.
    reopenClosedStandardStreams();
    // A quit signal from here on, or one the launcher held back, ends the
    // demo with status 1; one that arrives while a file is being opened
    // (a named pipe in place of a picture waits for a writer) cuts the wait
    // short instead of restarting it.
    installQuitSignalHandler(/*interruptBlockedCalls=*/true);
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
