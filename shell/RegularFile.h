#pragma once
// The demo's media are read only from regular files. A named pipe in a
// file's place would make the open wait for a writer, and a device could be
// read forever; such a file counts as missing, at once.
#include <SDL.h>

// `path` opened for reading, or null when it is missing, unreadable or not a
// regular file. The caller closes it.
SDL_RWops* openRegularFile(const char* path);

// The picture at `path` as SDL_image's IMG_Load reads it, from a regular
// file only; null otherwise. The caller owns the surface.
SDL_Surface* loadRegularPictureFile(const char* path);
