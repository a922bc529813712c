#pragma once
// The native programs' picture loader: SDL_image on a regular file only
// (process/RegularFile.h), able to give up before it starts.
#include <SDL.h>

// Says whether reading should stop now; for instance a quit request.
using GiveUp = bool (*)();

// The picture at `path` as SDL_image's IMG_Load reads it, from a regular
// file only; null otherwise, and when `giveUp` (if given) already says so.
// A picture is never cut short once its decoding has begun: SDL_image's PNG
// reader does not look at what a read returns, so a file cut under it fails
// a chunk's checksum and libpng prints that on standard error. A decoding
// takes milliseconds for a picture of the screen's size. The caller owns the
// surface.
SDL_Surface* loadRegularPictureFile(const char* path, GiveUp giveUp = nullptr);
