#pragma once
// The twenty-one pictures of the demo, loaded once at start-up and kept until
// the process ends. Each is drawn exactly as the loader delivers it (no colour
// key, no conversion), so its transparency comes from its file; of a picture
// larger than the screen only the screen's worth is kept
// (draw/ScreenSizedPicture.h). A picture that failed to load, or that memory
// was too short to keep or prepare, stays null and is simply not drawn.
//
// Pictures are read through a PictureLoader: the native build's is
// SDL_image's IMG_Load; another player, or a test, may plug in its own.
#include "media/MediaManifest.h"

#include <SDL.h>

#include <string>

// Reads the picture file at `path`; null when it cannot. The caller owns the
// surface.
using PictureLoader = SDL_Surface* (*)(const char* path);

// SDL_image's IMG_Load.
SDL_Surface* loadPictureFile(const char* path);

// How many threads a native player decodes its pictures with: one a core,
// up to four (22 files give little work to more).
int pictureDecoders();

struct MediaCatalogue {
    // One handle per picture of the media table (media/MediaTable.def), named
    // as its identifier there: eyes, match, litMatch, castle (640 x 480,
    // opaque), bat, asciiArt, logo, fladder (the swarm's bat), witchSmall,
    // witchBig (a 640 x 480 overlay), frame (the 640 x 480 border overlay),
    // batBackdrop (640 x 480, opaque), creditGraphics, creditProgramming,
    // creditMusic, chickenCorpse, scr1 to scr5 (640 x 480 flashes).
#define MEDIA_PICTURE(identifier, file) SDL_Surface* identifier = nullptr;
#include "media/MediaTable.def"

    std::string folder = media::folder;      // where the media lie: the pictures and the fonts' glyph sheet
    PictureLoader loader = loadPictureFile;  // how a picture file is read

    // Loads the pictures from `folder`: `decoders` threads (the
    // calling one among them) read and decode the files at once, then the
    // calling thread prepares them for drawing in the table's order. With
    // more than one, the loader must be safe to call from several threads at
    // a time (SDL_image is: each picture has its own decoder state); the
    // first picture is read alone, so that the image library's set-up on its
    // first call runs once. Whether each load succeeded is not looked at,
    // and nothing is printed: the players report start-up themselves.
    void loadPictures(int decoders = 1);

    // Tries again, in the same order, each picture that is still missing:
    // for a player whose pictures arrive while the show runs. Returns how
    // many came in.
    int loadMissingPictures();

    // The glyph sheet from the folder, read on the first call only: every
    // play of the show builds its fonts anew, and a copy of the sheet for
    // each would stay to the end of the process. Each call hands out a
    // reference of its own (SDL_FreeSurface gives it back); null when the
    // sheet cannot be read.
    SDL_Surface* loadGlyphSheet() const;

private:
    // Picture `index` of the table read and cut to the screen's size; null
    // when it cannot be read.
    SDL_Surface* readPicture(int index) const;

    // Prepares `picture` for drawing and keeps it as picture `index` of the
    // table; false when it stays missing.
    bool keepPicture(int index, SDL_Surface* picture);

    mutable SDL_Surface* glyphSheet = nullptr;  // the sheet once read; lives until the process ends
};
