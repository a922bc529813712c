#pragma once
// How the 640 x 480 picture fills the display in full screen, by the web
// page's rule (web/page/screen.js): when at least 2 screen pixels per picture
// pixel fit both ways, the picture is drawn by a whole number of them, every
// picture pixel the same square, centred on black; otherwise SDL stretches it
// smoothly to fit. Either way it keeps its 4:3 shape.
//
// With whole pixels the demo asks SDL for a video mode of the display's own
// size and scales the picture itself, so SDL shows the surface one to one:
// SDL 1.2 over SDL 2 has no setting for whole-pixel scaling, and a window of
// the display's size also fills the screen where no window manager is there
// to make a full-screen window cover it.
#include "draw/ScreenSize.h"

#include <SDL.h>

struct ScreenFit {
    int scale;        // screen pixels per picture pixel each way; 0: stretched smoothly by SDL
    int videoWidth;   // the video mode to ask SDL for, pixels
    int videoHeight;
    SDL_Rect picture; // where the scaled picture lies on the video surface
};

constexpr int pictureWidth = screenWidth;  // the show's picture, pixels
constexpr int pictureHeight = screenHeight;

// The fit for a display of `width` x `height` pixels (0 or less: unknown,
// stretched smoothly).
ScreenFit fitScreen(int width, int height);
