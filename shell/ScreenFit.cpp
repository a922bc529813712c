/*
 * Picks the largest whole scale that fits both ways, or the smooth fallback.
 */
#include "shell/ScreenFit.h"

#include <algorithm>

ScreenFit fitScreen(int width, int height) {
    const ScreenFit smooth{0, pictureWidth, pictureHeight, {0, 0, Uint16(pictureWidth), Uint16(pictureHeight)}};
    if (width <= 0 || height <= 0) return smooth;
    // A 1920 x 1080 display gives min(3, 2) = 2: 1280 x 960 at (320, 60).
    const int scale = std::min(width / pictureWidth, height / pictureHeight);
    if (scale < 2) return smooth;
    const int w = pictureWidth * scale, h = pictureHeight * scale;
    return {scale, width, height, {Sint16((width - w) / 2), Sint16((height - h) / 2), Uint16(w), Uint16(h)}};
}
