#pragma once
// The castle brought out of the dark: a byte-for-byte copy of the screen with
// the castle drawn is taken at start-up, and every frame rebuilds the screen
// from it, keeping of each byte only what lies above a falling threshold.
// Bright components come through first, dark ones last; after three seconds
// the picture stands complete. Paints the whole screen every frame.
#include "effects/Stage.h"

#include <SDL.h>

#include <vector>

class ThresholdFade {
public:
    // Draws the castle onto the screen and copies the screen's pixel bytes.
    // The screen's content afterwards does not matter: start-up clears it.
    // A player that fetches its pictures while the show runs may start
    // without the castle: the copy then holds the screen alone, and the
    // castle is drawn into the copy at the first frame that finds it in, as
    // it would have been drawn onto the screen at start-up. The fade's
    // frames are the same either way.
    explicit ThresholdFade(const Stage& stage);

    // Rebuilds `work` with the threshold of the previous frame, lowers the
    // threshold by frameDelta milliseconds' worth, and presents `work`.
    void drawFrame(int frameDelta);

    Stage stage;                  // where to draw and the castle picture
    double level = 256.0;         // the threshold, falling from 256 to 0
    int cutoff = 256;             // `level` truncated: a byte must exceed it to show, 0-256
    double rate = 256.0 / 3000;   // fall of `level` per millisecond: 256 in 3 seconds
    int byteCount;                // bytes per pixel x width x height of the screen
    std::vector<Uint8> snapshot;  // the screen's pixel bytes with the castle, row after row
    bool castleIn;                // whether `snapshot` holds the castle yet
    std::vector<Uint8> work;      // the bytes shown this frame: max(snapshot - cutoff, 0)

private:
    // Draws the castle into `snapshot` as onto the screen: through a surface
    // of the screen's layout that holds the snapshot's bytes. False when SDL
    // could not make that surface (then the next frame tries again).
    bool drawCastleIntoSnapshot();
};
