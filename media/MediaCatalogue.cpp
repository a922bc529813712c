#include "media/MediaCatalogue.h"

#include "draw/PreparedBlit.h"
#include "draw/ScreenSizedPicture.h"
#include "media/MediaManifest.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

SDL_Surface* loadPictureFile(const char* path) { return IMG_Load(path); }

int pictureDecoders() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

namespace {

// Each handle in the table's order of loading, which is part of the design.
SDL_Surface* MediaCatalogue::*const handles[] = {
#define MEDIA_PICTURE(identifier, file) &MediaCatalogue::identifier,
#include "media/MediaTable.def"
};

}  // namespace

SDL_Surface* MediaCatalogue::readPicture(int index) const {
    return cutToScreenSize(loader((folder + "/" + media::pictureFiles[index]).c_str()));
}

bool MediaCatalogue::keepPicture(int index, SDL_Surface* picture) {
    SDL_Surface*& handle = this->*handles[index];
    handle = picture;
    // Drawn every frame, never changed: blitAt can then skip what is
    // invisible. Memory too short for that makes the picture a missing one.
    if (!preparePicture(handle)) {
        SDL_FreeSurface(handle);
        handle = nullptr;
    }
    return handle != nullptr;
}

void MediaCatalogue::loadPictures(int decoders) {
    std::vector<SDL_Surface*> read(media::pictureCount, nullptr);
    std::atomic<int> next{0};  // the next picture of the table to read
    std::mutex failed;
    std::exception_ptr failure;  // the first throw of any decoder (out of memory)
    auto decode = [&] {
        try {
            for (int i; (i = next++) < media::pictureCount;) read[i] = readPicture(i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failed);
            if (!failure) failure = std::current_exception();
            next = media::pictureCount;
        }
    };
    std::vector<std::thread> helpers;
    if (decoders > 1) {
        read[next++] = readPicture(0);
        try {
            for (int t = 1; t < decoders; ++t) helpers.emplace_back(decode);
        } catch (const std::system_error&) {
            // No thread to be had: the ones running, and this one, read the rest.
        }
    }
    decode();
    for (std::thread& helper : helpers) helper.join();
    if (failure) {
        for (SDL_Surface* picture : read) SDL_FreeSurface(picture);
        std::rethrow_exception(failure);
    }
    for (int i = 0; i < media::pictureCount; ++i) keepPicture(i, read[i]);
}

int MediaCatalogue::loadMissingPictures() {
    int arrived = 0;
    for (int i = 0; i < media::pictureCount; ++i)
        if (!(this->*handles[i]) && keepPicture(i, readPicture(i))) ++arrived;
    return arrived;
}

SDL_Surface* MediaCatalogue::loadGlyphSheet() const {
    if (!glyphSheet) glyphSheet = loader((folder + "/" + media::glyphSheetFile).c_str());
    if (glyphSheet) ++glyphSheet->refcount;
    return glyphSheet;
}
