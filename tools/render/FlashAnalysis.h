#pragma once
// Flash measurement of a run of frames: pure arithmetic on pixels, no SDL, no
// files, so the tests feed it small synthetic clips whose answer is known.
//
// The rules measured (the usual photosensitivity guidance for screens):
//  - a transition is a change of relative luminance (from sRGB, 0 to 1) of
//    0.10 or more where the darker side lies below 0.80; a flash is a pair of
//    opposing transitions, so a count of transitions halves to flashes;
//  - a red transition is a change of at least 20 in (R - G - B) x 320 (linear
//    channels, below 0 counted as 0) to or from saturated red, a colour whose
//    linear red is at least 0.8 of R + G + B. Colours that are not saturated
//    count as no red at all, so leaving red for orange counts in full;
//  - more than three flashes in any one second fail, when the pixels that
//    change together cover more than a quarter of the area looked at.
//
// Each pixel follows its own luminance (and red) with hysteresis: it keeps
// the extreme it reached since its last transition and makes the next one
// when it has come back by the threshold. A frame makes a transition of an
// area when the pixels that made one in that frame cover more than a quarter
// of it, so a shaking picture counts where its edges pass, and a small bright
// flash counts for the small area it covers only. The areas are the whole
// screen and every placement of a field of 212 x 160 pixels (ten degrees of
// vision at 640 x 480) on a 4-pixel grid, from per-frame counts over 4 x 4
// cells and their integral image. The clip's first frame is the start of
// every pixel's history: it makes no transition.
//
// Regular patterns: each 4-pixel strip of columns and of rows is scanned for
// runs of ten or more alternations of luminance (five light-dark pairs)
// spaced evenly; the cells such runs cross are "patterned", and a frame is a
// risk when they cover more than a quarter of the screen.
#include <cstdint>
#include <vector>

namespace flash {

// Fixed-point units: luminance 0..10000 for 0..1, red value 0..32000 for 0..320.
constexpr int luminanceStep = 1000;  // 0.10
constexpr int darkLimit = 8000;      // 0.80
constexpr int redStep = 2000;        // 20
constexpr int cellSize = 4;          // pixels per side of a cell
constexpr int fieldWidth = 212;      // pixels; a multiple of cellSize
constexpr int fieldHeight = 160;

// Relative luminance of an 8-bit sRGB colour, 0..10000.
int luminanceOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Red value of an 8-bit sRGB colour, 0..32000; 0 unless saturated red.
int redOf(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A value followed with hysteresis: a transition is a move of `step` or more
// back from the extreme reached since the last one, the darker side below
// `dark`.
struct Swing {
    int hi = -1;    // highest value since the last transition (-1: not started)
    int lo = 0;     // lowest value since the last transition
    int dir = 0;    // +1 after a rise, -1 after a fall, 0 before the first
    // Takes the next value; true when it completes a transition.
    bool next(int value, int step, int dark);
};

// What one frame did, for the whole screen and the worst field.
struct FrameMeasure {
    long long frame;       // index of the frame in the clip
    int demoTime;          // milliseconds
    // Transitions counted in the second that ends with this frame, the most
    // any area had; flashes are half of them.
    int generalField;      // worst 10-degree field (or the screen, if worse)
    int generalScreen;     // whole screen
    int redField;
    int redScreen;
    double patternShare;   // share of the screen covered by regular patterns, 0..1
};

class FlashAnalysis {
public:
    // Frames of `width` x `height` (multiples of cellSize, at least a field),
    // `fps` frames to the second.
    FlashAnalysis(int width, int height, int fps);

    // The next frame: `pixels` X8R8G8B8 words, `pitch` words from one row to
    // the next. Returns the figures of the second that ends with it.
    FrameMeasure addFrame(const std::uint32_t* pixels, int pitch, int demoTime);

private:
    // Transition counts of the last second of one area.
    struct Window {
        std::vector<std::uint8_t> ring;  // per frame of the last second: transitions made
        int total = 0;                   // sum of the ring
        int add(long long frame, int transitions);
    };
    struct Area {
        int x0, y0, x1, y1;   // cells, [x0, x1) x [y0, y1)
        Window general, red;
    };

    void measureCells(const std::uint32_t* pixels, int pitch);
    double patternShare();

    int width, height, fps;
    int cellsX, cellsY;
    long long frames = 0;
    std::vector<Swing> pixelLuminance, pixelRed;  // per pixel
    std::vector<std::uint16_t> luminance;         // this frame, per pixel
    // Integral images over the cells, (cellsX + 1) x (cellsY + 1).
    // Pixels that made a transition this frame, general and red.
    std::vector<std::int64_t> sumChanged, sumRedChanged;
    std::vector<Area> fields;
    Area screen;
    std::vector<std::uint8_t> patterned;  // per cell, this frame
};

}  // namespace flash
