#pragma once
// The demo's media are read only from regular files. A named pipe in a
// file's place would make the open wait for a writer, and a device could be
// read forever; such a file counts as missing, at once. (The pictures'
// loader on top of it is the native shell's: shell/PictureFile.h.)
#include <SDL.h>

// `path` opened for reading, or null when it is missing, unreadable or not a
// regular file. The caller closes the stream.
SDL_RWops* openRegularFile(const char* path);

// Whether `path` is a regular file that opens for reading (checked at once,
// as openRegularFile would open it; nothing is read).
bool regularFileReadable(const char* path);
