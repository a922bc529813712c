#include "media/MediaCatalogue.h"

#include "draw/PreparedBlit.h"
#include "draw/ScreenSizedPicture.h"
#include "media/MediaManifest.h"

#include <SDL_image.h>

SDL_Surface* loadPictureFile(const char* path) { return IMG_Load(path); }

namespace {

// Each handle in the table's order of loading, which is part of the design.
SDL_Surface* MediaCatalogue::*const handles[] = {
#define MEDIA_PICTURE(identifier, file) &MediaCatalogue::identifier,
#include "media/MediaTable.def"
};

}  // namespace

bool MediaCatalogue::loadPicture(int index) {
    SDL_Surface*& handle = this->*handles[index];
    handle = cutToScreenSize(loader((folder + "/" + media::pictureFiles[index]).c_str()));
    // Drawn every frame, never changed: blitAt can then skip what is
    // invisible. Memory too short for that makes the picture a missing one.
    if (!preparePicture(handle)) {
        SDL_FreeSurface(handle);
        handle = nullptr;
    }
    return handle != nullptr;
}

void MediaCatalogue::loadPictures(const std::string& mediaFolder) {
    folder = mediaFolder;
    for (int i = 0; i < media::pictureCount; ++i) loadPicture(i);
}

int MediaCatalogue::loadMissingPictures() {
    int arrived = 0;
    for (int i = 0; i < media::pictureCount; ++i)
        if (!(this->*handles[i]) && loadPicture(i)) ++arrived;
    return arrived;
}

SDL_Surface* MediaCatalogue::loadGlyphSheet() const {
    if (!glyphSheet) glyphSheet = loader((folder + "/" + media::glyphSheetFile).c_str());
    if (glyphSheet) ++glyphSheet->refcount;
    return glyphSheet;
}
