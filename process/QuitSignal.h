#pragma once
// Ctrl+C, SIGTERM and SIGHUP (the terminal went away) all ask to quit. Some
// SDL 1.2 builds install their own handler, which can hang the process inside
// SDL_PollEvent; ours, installed before SDL_Init (SDL then leaves an existing
// handler alone), only notes the signal, which the frame loop treats as a
// quit request. SIGQUIT is left alone: whoever sends it wants a core dump.

// Holds the quit signals back: one that arrives stays pending, through an
// exec, until installQuitSignalHandler lets it through. The demo's launcher
// does this, so that a quit request while the program's libraries load
// (before any handler can exist) is kept instead of killing it.
void holdQuitSignals();

// Installs the handler, then lets through the quit signals held back before
// (a pending one is noted at once). With `interruptBlockedCalls`, a call
// blocked on a pipe or device (an open or write waiting for a reader)
// returns with EINTR instead of waiting on, so that the signal is seen;
// otherwise such calls are restarted.
void installQuitSignalHandler(bool interruptBlockedCalls = false);

// True once one of the signals has arrived.
bool quitSignalled();

// The first of them that arrived; 0 before any.
int quitSignal();
