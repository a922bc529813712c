#pragma once
// The show's script as data: fifteen scenes, each with the demo time at which
// it ends and a few words for what it shows. The scene timeline picks its
// scene from these bounds; the capture tool labels its contact sheet with
// the titles; the tests and the music's section check read the bounds here.
// Plain data without SDL, so the media generator's tests can read it too.
#include "media/MediaManifest.h"

namespace script {

struct Scene {
    int end;                // milliseconds of demo time at which the scene ends (excluded)
    const char* title;      // a few words for labels
    bool flashing = false;  // the default show flashes more than three times a second here
};

constexpr int sceneCount = 15;

// Scene i (1-15) is scenes[i - 1]; it starts where scene i - 1 ends (scene 1
// at 0). The last scene never ends: its `end` is the largest demo time.
// `flashing` follows the flash report of the default show (every second of
// scenes 4-5 and 9-15 fails it; scene 6's two failing seconds are the
// credits' last, docs/README-capture.md): the players warn of these.
constexpr Scene scenes[sceneCount] = {
    {11500, "eyes in the dark"},
    {14500, "castle fades in"},
    {29500, "castle, hovering bat"},
    {39500, "title page", true},
    {50500, "credits page", true},
    {70500, "witches on white"},
    {117500, "story over the fire"},
    {140500, "bat swarm"},
    {148500, "bats or witches", true},
    {156500, "... with flashes", true},
    {164500, "... and hovering bat", true},
    {170500, "mixed, corpse", true},
    {176500, "mixed, other order", true},
    {182500, "mixed, end flashes", true},
    {0x7FFFFFFF, "light beams alone", true},
};

// Demo time (milliseconds) at which scene `scene` (1-15) starts.
constexpr int startOf(int scene) { return scene == 1 ? 0 : scenes[scene - 2].end; }

// Demo time at which scene `scene` (1-14) ends; the last scene never does.
constexpr int endOf(int scene) { return scenes[scene - 1].end; }

// Demo time (milliseconds) at which the music ends. The music starts with
// demo time 0; the media tests check that the generated track is this long.
constexpr int musicEnd = 193500;

// How long (milliseconds of demo time) the closing beams run on after the
// music before a looping player starts the show again, and how far past the
// music a capture or a video goes by default: the show's own tail, the same
// in every player.
constexpr int closingTail = 5000;

// Demo time at which one play of the show is over: a looping player starts
// again from the eyes here; captures and videos end here by default.
constexpr int showEnd = musicEnd + closingTail;

// Demo time (milliseconds) from which the show may draw `picture`: a player
// that fetches the pictures while the show runs (the web page) needs each one
// by then, and only the pictures needed at 0 before the start. Start-up
// already uses the frame (the gentle beams read it then); the glyph sheet,
// which each font loads while it is built, is needed at 0 too. The castle's
// fade, also built at start-up, takes the castle whenever it comes before
// the fade's scene (effects/ThresholdFade.h), so the show can start without
// those 126 KB. A picture needed later than this table says is caught by the
// whole-show tests, which hand each picture over only from its time here.
constexpr int firstDrawn(media::Picture picture) {
    using media::Picture;
    switch (picture) {
        case Picture::eyes:
        case Picture::match:
        case Picture::litMatch:
        case Picture::frame:
            return 0;
        case Picture::castle:
            return startOf(2);
        case Picture::bat:  // the hovering bat
            return startOf(3);
        case Picture::asciiArt:
        case Picture::logo:
        case Picture::chickenCorpse:  // the title page lies on the corpse
            return startOf(4);
        case Picture::creditGraphics:
        case Picture::creditProgramming:
        case Picture::creditMusic:
            return startOf(5);
        case Picture::witchSmall:
        case Picture::witchBig:
            return startOf(6);
        case Picture::fladder:
        case Picture::batBackdrop:
            return startOf(8);
        case Picture::scr1:  // the flashes
        case Picture::scr2:
        case Picture::scr3:
            return startOf(10);
        case Picture::scr4:  // the end flashes
        case Picture::scr5:
            return startOf(14);
    }
    return 0;
}

}  // namespace script
