#include "shell/PictureFile.h"
#include "process/RegularFile.h"

#include <SDL_image.h>

#include <cstring>

SDL_Surface* loadRegularPictureFile(const char* path, GiveUp giveUp) {
    if (giveUp && giveUp()) return nullptr;
    SDL_RWops* stream = openRegularFile(path);
    if (!stream) return nullptr;
    // IMG_Load passes the file's extension along: it decides only for the
    // formats that have no signature.
    const char* dot = std::strrchr(path, '.');
    return IMG_LoadTyped_RW(stream, /*freesrc=*/1, const_cast<char*>(dot ? dot + 1 : nullptr));
}
