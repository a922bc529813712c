// Prints the media files the show loads, as JSON: file name -> the demo time
// (ms) from which the show may draw it, from the script's table
// (show/Script.h); for the music, its length (ms), by which the page tells
// when each part of it is needed. The site's builder writes it into the page, so the page
// asks for the pictures of the first scenes with the program, and for each
// other one in the order the show needs them. Run by node at build time.
#include "media/MediaManifest.h"
#include "show/Script.h"

#include <cstdio>

int main() {
    std::printf("{");
    for (int i = 0; i < media::pictureCount; ++i)
        std::printf("\"%s\": %d, ", media::pictureFiles[i], script::firstDrawn(media::Picture(i)));
    // Each font loads the glyph sheet while the effects are built.
    std::printf("\"%s\": 0, ", media::glyphSheetFile);
    std::printf("\"%s\": %d}\n", media::musicFile, script::musicEnd);
    return 0;
}
