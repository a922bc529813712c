#pragma once
// Ctrl+C and SIGTERM. Some SDL 1.2 builds install their own handler, which can
// hang the process inside SDL_PollEvent; ours, installed before SDL_Init (SDL
// then leaves an existing handler alone), only raises a flag that the frame
// loop treats as a quit request.

void installQuitSignalHandler();

// True once SIGINT or SIGTERM has arrived.
bool quitSignalled();
