#include "shell/ScreenFit.h"

#include <algorithm>

ScreenFit fitScreen(int width, int height) {
    if (width <= 0 || height <= 0 || (width == pictureWidth && height == pictureHeight))
        return {FitKind::asIs, 1, pictureWidth, pictureHeight, {0, 0, Uint16(pictureWidth), Uint16(pictureHeight)}};
    // The largest 4:3 area: the full height, or on a narrower display the
    // full width (a pixel's rounding off 4:3 at most).
    int w = width, h = height;
    if (width * pictureHeight > height * pictureWidth)
        w = height * pictureWidth / pictureHeight;
    else
        h = width * pictureHeight / pictureWidth;
    const int whole = std::min(width / pictureWidth, height / pictureHeight);
    if (whole >= 2 && pictureHeight * whole >= wholePixelFill * h) {
        w = pictureWidth * whole;
        h = pictureHeight * whole;
        return {FitKind::wholePixels, whole, width, height,
                {Sint16((width - w) / 2), Sint16((height - h) / 2), Uint16(w), Uint16(h)}};
    }
    // The next whole factor up, that of the larger axis.
    const int up = std::max((w + pictureWidth - 1) / pictureWidth, (h + pictureHeight - 1) / pictureHeight);
    return {FitKind::sharp, std::max(up, 1), width, height,
            {Sint16((width - w) / 2), Sint16((height - h) / 2), Uint16(w), Uint16(h)}};
}

std::vector<SharpStep> sharpSteps(int pictureLength, int screenLength, int factor) {
    // Screen pixel i's centre in the enlarged picture's pixels, whose centres
    // lie at whole numbers: u = (i + 1/2) L k / n - 1/2, kept as the
    // fraction num / den to stay exact.
    const long long enlarged = (long long)pictureLength * factor, den = 2LL * screenLength;
    std::vector<SharpStep> steps(size_t(std::max(screenLength, 0)));
    for (int i = 0; i < screenLength; ++i) {
        const long long num = (2LL * i + 1) * enlarged - screenLength;
        long long j = num < 0 ? 0 : num / den;  // the enlarged pixel at or left of the centre
        long long part = num < 0 ? 0 : num % den;
        if (j >= enlarged - 1) {
            j = enlarged - 1;
            part = 0;
        }
        const int source = int(j / factor);
        // Both neighbours inside one picture pixel's block: that pixel alone.
        int weight = int(((j + 1) / factor == source) ? 0 : (part * 256 + den / 2) / den);
        SharpStep step{source, weight};
        if (weight >= 256) step = {source + 1, 0};
        steps[size_t(i)] = step;
    }
    return steps;
}
