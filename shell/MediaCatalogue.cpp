#include "shell/MediaCatalogue.h"

#include "draw/PreparedBlit.h"
#include "draw/ScreenSizedPicture.h"

#include <SDL_image.h>

#include <cstdio>

void MediaCatalogue::loadPictures(const std::string& mediaFolder) {
    folder = mediaFolder;
    // The order of loading is part of the design; keep it.
    const struct {
        SDL_Surface** handle;
        const char* file;
    } pictures[] = {
        {&eyes, "eyes.png"},
        {&match, "match.png"},
        {&litMatch, "lit_match.png"},
        {&castle, "castle.png"},
        {&bat, "bat.png"},
        {&asciiArt, "ascii.png"},
        {&logo, "murkwen_demo.png"},
        {&fladder, "fladder.png"},
        {&witchSmall, "witch_small.png"},
        {&witchBig, "witch_big.png"},
        {&frame, "frame.png"},
        {&batBackdrop, "1373936.png"},
        {&creditGraphics, "graphics.png"},
        {&creditProgramming, "programming.png"},
        {&creditMusic, "music.png"},
        {&chickenCorpse, "chicken_corpse.png"},
        {&scr1, "scr1.png"},
        {&scr2, "scr2.png"},
        {&scr3, "scr3.png"},
        {&scr4, "scr4.png"},
        {&scr5, "scr5.png"},
    };
    for (const auto& picture : pictures) {
        *picture.handle = cutToScreenSize(IMG_Load((folder + "/" + picture.file).c_str()));
        // Drawn every frame, never changed: blitAt can then skip what is
        // invisible. Memory too short for that makes the picture a missing one.
        if (!preparePicture(*picture.handle)) {
            SDL_FreeSurface(*picture.handle);
            *picture.handle = nullptr;
        }
    }
    std::printf("loading images ok\n");
}
