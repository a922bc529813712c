#include "web/PictureCache.h"

#include <SDL_image.h>

#include <map>
#include <string>

SDL_Surface* loadCachedPicture(const char* path) {
    static std::map<std::string, SDL_Surface*> loaded;
    const auto found = loaded.find(path);
    SDL_Surface* picture = found != loaded.end() ? found->second : (loaded[path] = IMG_Load(path));
    if (picture && found != loaded.end()) ++picture->refcount;
    return picture;
}
