#pragma once
// Pictures decoded once for every play of the page: each new play builds a
// new show, whose catalogue and fonts load their pictures again, and
// decoding them anew would cost a noticeable pause (and the memory of every
// earlier play, as the show never frees its pictures).
//
// The page's decoding worker decodes each picture as it arrives and the
// page hands it over with keepPicture(); the show's loads take it from here.
#include <SDL.h>

// Keeps `picture` as the file at `path` for good (ignored if one is kept
// there already, or if it is null).
void keepPicture(const char* path, SDL_Surface* picture);

// The catalogue's PictureLoader: the picture kept for `path`, with one more
// reference (so no owner frees it under another); null while none has been
// kept there: the show asks again for a missing picture when it may have
// arrived. Nothing changes a picture once loaded but the font's colour key,
// which every font sets alike.
SDL_Surface* loadCachedPicture(const char* path);
