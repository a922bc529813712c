#pragma once
// Pictures decoded once for every play of the page: each new play builds a
// new show, whose catalogue and fonts load their pictures again, and
// decoding them anew would cost a noticeable pause (and the memory of every
// earlier play, as the show never frees its pictures).
#include <SDL.h>

// The catalogue's PictureLoader: the first load of a path decodes it, later
// loads hand out the same surface (with one more reference, so no owner
// frees it under another). Nothing changes a picture once loaded but the
// font's colour key, which every font sets alike. Null when the file is
// missing or cannot be decoded, also on later tries.
SDL_Surface* loadCachedPicture(const char* path);
