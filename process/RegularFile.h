#pragma once
// The demo's media are read only from regular files. A named pipe in a
// file's place would make the open wait for a writer, and a device could be
// read forever; such a file counts as missing, at once.
#include <SDL.h>

// Says whether reading should stop now; for instance a quit request.
using GiveUp = bool (*)();

// `path` opened for reading, or null when it is missing, unreadable or not a
// regular file. Once `giveUp` (if given) returns true, every read fails, so
// a decoder stops within a few kilobytes. The caller closes the stream.
SDL_RWops* openRegularFile(const char* path, GiveUp giveUp = nullptr);

// The picture at `path` as SDL_image's IMG_Load reads it, from a regular
// file only; null otherwise, and when `giveUp` cut the reading short. The
// caller owns the surface.
SDL_Surface* loadRegularPictureFile(const char* path, GiveUp giveUp = nullptr);
