// The full-screen rule (the web page's): whole screen pixels per picture
// pixel when 2 or more fit both ways, centred; SDL's smooth stretch below
// that. And the copy that draws the picture by whole pixels.
#include "shell/ScreenFit.h"
#include "shell/WholePixels.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, WholePixelsWhereTwoOrMoreFitElseSmooth) {
    struct Case {
        int width, height;  // the display
        int scale;          // expected: 0 smooth
        int x, y;           // the picture's place when whole
    };
    const Case cases[] = {
        {1920, 1080, 2, 320, 60},   // 2.25 fits: 2, not stretched
        {3840, 2160, 4, 640, 120},  // 4.5 fits: 4
        {2560, 1440, 3, 320, 0},    // height decides
        {1280, 960, 2, 0, 0},       // exactly 2: no border
        {1280, 1024, 2, 0, 32},
        {2560, 960, 2, 640, 0},     // a wide screen: width would allow 4
        {1366, 768, 0, 0, 0},       // 1.6: smooth
        {1600, 900, 0, 0, 0},       // 1.875: smooth
        {1279, 1080, 0, 0, 0},      // a pixel short of 2 across
        {640, 480, 0, 0, 0},
        {0, 0, 0, 0, 0},            // unknown
    };
    for (const Case& c : cases) {
        const ScreenFit fit = fitScreen(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(fit.scale, c.scale);
        if (c.scale == 0) {
            // SDL is asked for the picture's own size and stretches it.
            EXPECT_EQ(fit.videoWidth, 640);
            EXPECT_EQ(fit.videoHeight, 480);
            continue;
        }
        EXPECT_EQ(fit.videoWidth, c.width);
        EXPECT_EQ(fit.videoHeight, c.height);
        EXPECT_EQ(fit.picture.x, c.x);
        EXPECT_EQ(fit.picture.y, c.y);
        EXPECT_EQ(fit.picture.w, 640 * c.scale);
        EXPECT_EQ(fit.picture.h, 480 * c.scale);
    }
}

// A blue picture with a red top-left pixel and a green bottom-right one, on
// a 1920 x 1080 video surface filled with a marker: each lands as a 2 x 2
// square at its place, and nothing outside the picture is touched.
TEST(WholePixels, EachPicturePixelBecomesASquareInTheMiddle) {
    SDL_Surface* picture = testsupport::makeScreen(640, 480);
    SDL_Surface* video = testsupport::makeScreen(1920, 1080);
    const Uint32 blue = SDL_MapRGB(picture->format, 0, 0, 255), red = SDL_MapRGB(picture->format, 255, 0, 0),
                 green = SDL_MapRGB(picture->format, 0, 255, 0), marker = SDL_MapRGB(video->format, 9, 9, 9);
    SDL_FillRect(picture, nullptr, blue);
    auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    at(picture, 0, 0) = red;
    at(picture, 639, 479) = green;
    SDL_FillRect(video, nullptr, marker);

    const ScreenFit fit = fitScreen(1920, 1080);
    copyWholePixels(picture, video, fit);

    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(at(video, 320 + dx, 60 + dy), red);
            EXPECT_EQ(at(video, 320 + 1278 + dx, 60 + 958 + dy), green);
        }
    EXPECT_EQ(at(video, 322, 60), blue);
    EXPECT_EQ(at(video, 320, 62), blue);
    EXPECT_EQ(at(video, 1597, 1017), blue);
    // The border around the picture is left alone.
    EXPECT_EQ(at(video, 319, 60), marker);
    EXPECT_EQ(at(video, 320, 59), marker);
    EXPECT_EQ(at(video, 1600, 1019), marker);
    EXPECT_EQ(at(video, 1599, 1020), marker);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(video);
}

}  // namespace
