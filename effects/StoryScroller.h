#pragma once
// The story: 29 lines of text in the bitmap font rising slowly over a grey
// background that darkens in a band toward the bottom. Draws the whole
// background itself, so nothing of the previous frame shows through.
#include "draw/BitmapFont.h"
#include "draw/PreparedBlit.h"
#include "effects/Stage.h"

#include <vector>

class StoryScroller {
public:
    static constexpr int lineCount = 29;
    // The story's lines, top to bottom; two are empty.
    static const char* const storyLines[lineCount];

    // Loads the font's glyph sheet from the stage's media folder.
    explicit StoryScroller(const Stage& stage);

    // Draws one frame and raises the text by frameDelta milliseconds' worth.
    void drawFrame(int frameDelta);

    // Where line k (1 to 29) is drawn for the current scroll position: its
    // base offset 50 + 20k less the position, truncated toward zero. Near the
    // top edge truncation puts lines on either side 19 pixels apart.
    int lineY(int k) const;

    Stage stage;                      // where to draw
    BitmapFont font;                  // the scroller's own font
    double scrollPosition = -400;     // pixels the text has risen; line 1 starts at y = 470
    double scrollSpeed = 16.0 / 875;  // pixels per millisecond, about 18.3 per second

    // Kept from frame to frame so that a frame allocates nothing:
    std::vector<Uint32> rowValues;           // raw value of each screen row's background
    std::vector<PreparedRegion> glyphCells;  // the frame's glyph blits, in drawing order
};
