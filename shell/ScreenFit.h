#pragma once
// How the 640 x 480 picture fills the display in full screen. One rule, as
// pure arithmetic (the copies that follow it are shell/WholePixels.h and
// shell/SharpScale.h):
//
// - whole pixels: where a whole factor of 2 or more fills at least 90 % of
//   the largest 4:3 area the display holds (the web page's rule for dense
//   screens), every picture pixel is a square of that many screen pixels,
//   centred on black;
// - sharp: otherwise the picture fills that largest 4:3 area, centred,
//   scaled sharply: as if enlarged by whole pixels to the next factor up and
//   then scaled down linearly to the area, so each picture pixel stays a
//   crisp block with at most one blended row or column at its edges (a
//   smooth scale of the picture itself blurs every edge of the pixel art);
// - as is: a display of the picture's own size, or one whose size SDL does
//   not tell, gets a video mode of the picture's size, shown as SDL shows it.
//
// The demo asks SDL for a video mode of the display's own size and draws
// the picture into it itself, so SDL shows the surface one to one: SDL 1.2
// over SDL 2 has no setting for whole-pixel or sharp scaling, and a window
// of the display's size also fills the screen where no window manager is
// there to make a full-screen window cover it (a kiosk's bare X session).
// Plain arithmetic on SDL's rectangle type; no SDL call.
#include "draw/ScreenSize.h"

#include <SDL.h>

#include <vector>

constexpr int pictureWidth = screenWidth;  // the show's picture, pixels
constexpr int pictureHeight = screenHeight;

// Whole pixels are kept where they fill at least this share of the height
// (of the width, on a display narrower than 4:3) the picture could have.
constexpr double wholePixelFill = 0.9;

enum class FitKind {
    asIs,         // the video surface is the picture
    wholePixels,  // each picture pixel a factor x factor square
    sharp,        // enlarged by `factor` whole pixels, then scaled down linearly
};

struct ScreenFit {
    FitKind kind;
    int factor;       // whole pixels: screen pixels per picture pixel; sharp: the whole
                      // factor the picture is enlarged by before the scale down; as is: 1
    int videoWidth;   // the video mode to ask SDL for, pixels
    int videoHeight;
    SDL_Rect picture; // where the picture lies on the video surface
};

// The fit for a display of `width` x `height` pixels (0 or less: unknown).
ScreenFit fitScreen(int width, int height);

// Where one screen pixel of a sharp scale takes its colour from, along one
// axis: picture pixel `source`, blended with `source` + 1 by `weight`.
struct SharpStep {
    int source;  // picture pixel index
    int weight;  // share of picture pixel source + 1, in 256ths: 0 (none) to 255
};

// The steps of the `screenLength` screen pixels that show `pictureLength`
// picture pixels enlarged by `factor` and then scaled linearly to
// `screenLength` (at most pictureLength x factor): each screen pixel's centre
// sampled from the enlarged picture between its two nearest pixel centres.
std::vector<SharpStep> sharpSteps(int pictureLength, int screenLength, int factor);
