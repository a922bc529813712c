#pragma once
// PNG files through Cairo. The screen's X8R8G8B8 layout is Cairo's RGB24, so
// a frame is handed over without conversion.
#include "tools/output/OutputFile.h"

#include <SDL.h>

#include <string>

// cairo.h's own name for its surfaces: the header needs no cairo to be read
// (the Windows build has none; see WithoutCairo.cpp).
typedef struct _cairo_surface cairo_surface_t;

// Writes a cairo image surface as PNG into `file`.
bool writeCairoPng(cairo_surface_t* image, OutputFile& file, std::string& error);

// Writes a 32-bit X8R8G8B8 surface (the screen) as an opaque PNG into `file`.
bool writeScreenPng(SDL_Surface* screen, OutputFile& file, std::string& error);

// A cairo view of the screen's pixels (no copy); the caller destroys it.
cairo_surface_t* cairoViewOf(SDL_Surface* screen);
