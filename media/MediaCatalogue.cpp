#include "media/MediaCatalogue.h"

#include "draw/PreparedBlit.h"
#include "draw/ScreenSizedPicture.h"
#include "media/MediaManifest.h"

#include <SDL_image.h>

SDL_Surface* loadPictureFile(const char* path) { return IMG_Load(path); }

void MediaCatalogue::loadPictures(const std::string& mediaFolder) {
    folder = mediaFolder;
    // Each handle in the table's order of loading, which is part of the
    // design.
    SDL_Surface* MediaCatalogue::*const handles[] = {
#define MEDIA_PICTURE(identifier, file) &MediaCatalogue::identifier,
#include "media/MediaTable.def"
    };
    for (int i = 0; i < media::pictureCount; ++i) {
        SDL_Surface*& handle = this->*handles[i];
        handle = cutToScreenSize(loader((folder + "/" + media::pictureFiles[i]).c_str()));
        // Drawn every frame, never changed: blitAt can then skip what is
        // invisible. Memory too short for that makes the picture a missing one.
        if (!preparePicture(handle)) {
            SDL_FreeSurface(handle);
            handle = nullptr;
        }
    }
}

SDL_Surface* MediaCatalogue::loadGlyphSheet() const {
    return loader((folder + "/" + media::glyphSheetFile).c_str());
}
