#pragma once
// Every media file the show loads, by name inside the media folder: the
// demo's catalogue loads the pictures in this order, the media generator
// paints them under these names, the build lists them as its outputs
// (tools/CMakeLists.txt reads the quoted names below), and the players
// load the glyph sheet and the music by these names. Plain data, without
// SDL, so the generator and the build can read it too.

namespace media {

// The catalogue's pictures, in their order of loading.
enum class Picture {
    eyes,
    match,
    litMatch,
    castle,
    bat,
    asciiArt,
    logo,
    fladder,
    witchSmall,
    witchBig,
    frame,
    batBackdrop,
    creditGraphics,
    creditProgramming,
    creditMusic,
    chickenCorpse,
    scr1,
    scr2,
    scr3,
    scr4,
    scr5,
};

constexpr int pictureCount = 21;

// Indexed by Picture.
constexpr const char* pictureFiles[pictureCount] = {
    "eyes.png",
    "match.png",
    "lit_match.png",
    "castle.png",
    "bat.png",
    "ascii.png",
    "murkwen_demo.png",
    "fladder.png",
    "witch_small.png",
    "witch_big.png",
    "frame.png",
    "1373936.png",
    "graphics.png",
    "programming.png",
    "music.png",
    "chicken_corpse.png",
    "scr1.png",
    "scr2.png",
    "scr3.png",
    "scr4.png",
    "scr5.png",
};

constexpr const char* fileOf(Picture picture) { return pictureFiles[static_cast<int>(picture)]; }

// The font's glyph sheet, loaded by each font for itself.
constexpr const char* glyphSheetFile = "alphabet.png";

// The music track, Ogg Vorbis.
constexpr const char* musicFile = "murkwen_music.ogg";

}  // namespace media
