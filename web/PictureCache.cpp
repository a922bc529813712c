/*
 * A map from file path to surface that owns one reference to each picture it holds and lends out
 * one more per load.
 */
#include "web/PictureCache.h"

#include <map>
#include <string>

namespace {

std::map<std::string, SDL_Surface*>& kept() {
    static std::map<std::string, SDL_Surface*> pictures;
    return pictures;
}

}  // namespace

void keepPicture(const char* path, SDL_Surface* picture) {
    // emplace() leaves an earlier entry alone, so a refused duplicate is freed here: the caller
    // gives up `picture` either way.
    if (picture && !kept().emplace(path, picture).second) SDL_FreeSurface(picture);
}

SDL_Surface* loadCachedPicture(const char* path) {
    const auto found = kept().find(path);
    if (found == kept().end()) return nullptr;
    ++found->second->refcount;
    return found->second;
}
