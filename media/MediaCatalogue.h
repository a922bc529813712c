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
#include <SDL.h>

#include <string>

// Reads the picture file at `path`; null when it cannot. The caller owns the
// surface.
using PictureLoader = SDL_Surface* (*)(const char* path);

// SDL_image's IMG_Load.
SDL_Surface* loadPictureFile(const char* path);

struct MediaCatalogue {
    SDL_Surface* eyes = nullptr;               // eyes.png: a pair of eyes in the dark
    SDL_Surface* match = nullptr;              // match.png
    SDL_Surface* litMatch = nullptr;           // lit_match.png
    SDL_Surface* castle = nullptr;             // castle.png: 640 x 480, opaque
    SDL_Surface* bat = nullptr;                // bat.png: the hovering bat
    SDL_Surface* asciiArt = nullptr;           // ascii.png
    SDL_Surface* logo = nullptr;               // murkwen_demo.png
    SDL_Surface* fladder = nullptr;            // fladder.png: the swarm's bat
    SDL_Surface* witchSmall = nullptr;         // witch_small.png
    SDL_Surface* witchBig = nullptr;           // witch_big.png: 640 x 480 overlay
    SDL_Surface* frame = nullptr;              // frame.png: 640 x 480 border overlay
    SDL_Surface* batBackdrop = nullptr;        // 1373936.png: 640 x 480, opaque
    SDL_Surface* creditGraphics = nullptr;     // graphics.png
    SDL_Surface* creditProgramming = nullptr;  // programming.png
    SDL_Surface* creditMusic = nullptr;        // music.png
    SDL_Surface* chickenCorpse = nullptr;      // chicken_corpse.png
    SDL_Surface* scr1 = nullptr;               // scr1.png .. scr5.png: 640 x 480 flashes
    SDL_Surface* scr2 = nullptr;
    SDL_Surface* scr3 = nullptr;
    SDL_Surface* scr4 = nullptr;
    SDL_Surface* scr5 = nullptr;

    std::string folder = "Media";          // where the media lie; the fonts load their glyph sheet from here too
    PictureLoader loader = loadPictureFile;  // how a picture file is read

    // Loads the pictures from `mediaFolder` in their fixed order, then prints
    // "loading images ok". Whether each load succeeded is not looked at.
    void loadPictures(const std::string& mediaFolder = "Media");

    // Tries again, in the same order, each picture that is still missing:
    // for a player whose pictures arrive while the show runs. Returns how
    // many came in.
    int loadMissingPictures();

    // A fresh copy of the glyph sheet from the folder, owned by the caller
    // (each font loads and keeps its own); null when it cannot be read.
    SDL_Surface* loadGlyphSheet() const;

private:
    // Loads picture `index` of the manifest into its handle; false when it
    // stays missing.
    bool loadPicture(int index);
};
