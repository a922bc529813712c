// The full-screen rule: whole screen pixels per picture pixel where a whole
// factor of 2 or more fills at least 90 % of the height; otherwise the
// largest 4:3 area, scaled sharply. And the two copies that follow it.
#include "shell/ScreenFit.h"
#include "shell/SharpScale.h"
#include "shell/WholePixels.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(ScreenFit, EveryCommonDisplay) {
    struct Case {
        int width, height;  // the display
        FitKind kind;
        int factor;
        int x, y, w, h;  // the picture's area on the video surface
    };
    using K = FitKind;
    const Case cases[] = {
        {640, 480, K::asIs, 1, 0, 0, 640, 480},
        {800, 600, K::sharp, 2, 0, 0, 800, 600},         // 1.25
        {1024, 768, K::sharp, 2, 0, 0, 1024, 768},       // 1.6
        {1280, 720, K::sharp, 2, 160, 0, 960, 720},      // 1.5, pillarboxed
        {1280, 800, K::sharp, 2, 107, 0, 1066, 800},     // 1.67: a pixel's rounding off 4:3
        {1366, 768, K::sharp, 2, 171, 0, 1024, 768},
        {1440, 900, K::sharp, 2, 120, 0, 1200, 900},
        {1600, 900, K::sharp, 2, 200, 0, 1200, 900},     // 1.875
        {1920, 1080, K::sharp, 3, 240, 0, 1440, 1080},   // 2.25: 2 would fill 89 %
        {1920, 1200, K::sharp, 3, 160, 0, 1600, 1200},   // 2.5: 2 would fill 80 %
        {2560, 1440, K::wholePixels, 3, 320, 0, 1920, 1440},
        {3840, 2160, K::sharp, 5, 480, 0, 2880, 2160},   // 4.5: 4 would fill 89 %
        {1280, 960, K::wholePixels, 2, 0, 0, 1280, 960},
        {1280, 1024, K::wholePixels, 2, 0, 32, 1280, 960},  // narrower than 4:3: the width decides
        {2560, 2000, K::wholePixels, 4, 0, 40, 2560, 1920},
        {2000, 1000, K::wholePixels, 2, 360, 20, 1280, 960},  // 2.08: 2 fills 96 %
        {320, 240, K::sharp, 1, 0, 0, 320, 240},         // smaller than the picture: a plain linear scale
        {0, 0, K::asIs, 1, 0, 0, 640, 480},              // unknown
    };
    for (const Case& c : cases) {
        const ScreenFit fit = fitScreen(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(int(fit.kind), int(c.kind));
        EXPECT_EQ(fit.factor, c.factor);
        EXPECT_EQ(fit.videoWidth, c.kind == K::asIs ? 640 : c.width);
        EXPECT_EQ(fit.videoHeight, c.kind == K::asIs ? 480 : c.height);
        EXPECT_EQ(fit.picture.x, c.x);
        EXPECT_EQ(fit.picture.y, c.y);
        EXPECT_EQ(fit.picture.w, c.w);
        EXPECT_EQ(fit.picture.h, c.h);
    }
}

// Along each axis of every sharp fit: screen pixels take the picture's
// pixels in order, from the first to the last, each either one picture pixel
// or a blend of two neighbours, with at most one blended screen pixel
// between two picture pixels.
TEST(ScreenFit, SharpStepsAreCrispBlocks) {
    const int sizes[][2] = {{800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1366, 768},
                            {1440, 900},  {1600, 900},  {1920, 1080}, {1920, 1200}, {3840, 2160}};
    for (const auto& size : sizes) {
        const ScreenFit fit = fitScreen(size[0], size[1]);
        ASSERT_EQ(int(fit.kind), int(FitKind::sharp));
        for (int axis = 0; axis < 2; ++axis) {
            const int length = axis ? pictureHeight : pictureWidth, screen = axis ? fit.picture.h : fit.picture.w;
            SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]) + (axis ? " down" : " across"));
            const std::vector<SharpStep> steps = sharpSteps(length, screen, fit.factor);
            ASSERT_EQ(int(steps.size()), screen);
            EXPECT_EQ(steps.front().source, 0);
            EXPECT_EQ(steps.front().weight, 0);
            EXPECT_EQ(steps.back().source, length - 1);
            EXPECT_EQ(steps.back().weight, 0);
            for (size_t i = 0; i < steps.size(); ++i) {
                const SharpStep& s = steps[i];
                ASSERT_GE(s.weight, 0);
                ASSERT_LT(s.weight, 256);
                if (s.weight) {
                    ASSERT_LT(s.source + 1, length);
                }
                if (i == 0) continue;
                const SharpStep& before = steps[i - 1];
                // Never back, never past a picture pixel.
                EXPECT_TRUE(s.source == before.source || s.source == before.source + 1) << "at " << i;
                // Two blended screen pixels side by side lie on two edges.
                if (s.weight && before.weight) {
                    EXPECT_NE(s.source, before.source) << "at " << i;
                }
            }
        }
    }
}

// The enlargement by whole pixels and the linear scale, done the long way
// in doubles: the picture enlarged `factor` times, then each screen pixel's
// centre sampled between the four nearest enlarged pixels.
Uint32 referencePixel(SDL_Surface* picture, const ScreenFit& fit, int x, int y) {
    auto sample = [&](int i, int screen, int length, int& a, double& f) {
        const int enlarged = length * fit.factor;
        double u = (i + 0.5) * enlarged / screen - 0.5;
        if (u < 0) u = 0;
        int j = int(std::floor(u));
        f = u - j;
        if (j >= enlarged - 1) j = enlarged - 1, f = 0;
        a = j;
    };
    int jx, jy;
    double fx, fy;
    sample(x, fit.picture.w, pictureWidth, jx, fx);
    sample(y, fit.picture.h, pictureHeight, jy, fy);
    auto enlargedAt = [&](int ex, int ey) {
        ex = std::min(ex, pictureWidth * fit.factor - 1);
        ey = std::min(ey, pictureHeight * fit.factor - 1);
        return testsupport::pixelAt(picture, ex / fit.factor, ey / fit.factor);
    };
    const Uint32 p[4] = {enlargedAt(jx, jy), enlargedAt(jx + 1, jy), enlargedAt(jx, jy + 1), enlargedAt(jx + 1, jy + 1)};
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](int k) { return double(p[k] >> shift & 0xFF); };
        const double top = c(0) * (1 - fx) + c(1) * fx, bottom = c(2) * (1 - fx) + c(3) * fx;
        out |= Uint32(std::lround(top * (1 - fy) + bottom * fy)) << shift;
    }
    return out;
}

// A picture of a different colour in each pixel's neighbourhood (red across,
// green down, blue in blocks, a marker corner): the sharp scale equals the
// long way within the rounding of its 256ths, everywhere in the area, and
// leaves the black bars alone.
TEST(SharpScale, EqualsTheEnlargementScaledLinearly) {
    SDL_Surface* picture = testsupport::makeScreen(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const Uint8 r = Uint8(x * 37), g = Uint8(y * 53), b = Uint8((x / 3 + y / 5) * 91);
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
                SDL_MapRGB(picture->format, r, g, b);
        }
    for (const auto& size : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{800, 600}}) {
        const ScreenFit fit = fitScreen(size.first, size.second);
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        SDL_Surface* video = testsupport::makeScreen(size.first, size.second);
        const Uint32 marker = SDL_MapRGB(video->format, 9, 9, 9);
        SDL_FillRect(video, nullptr, marker);
        SharpScale(fit).draw(picture, video);
        int worst = 0;
        for (int y = 0; y < fit.picture.h; ++y)
            for (int x = 0; x < fit.picture.w; ++x) {
                const Uint32 got = testsupport::pixelAt(video, fit.picture.x + x, fit.picture.y + y);
                const Uint32 want = referencePixel(picture, fit, x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst, std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)));
            }
        EXPECT_LE(worst, 2);
        if (fit.picture.x > 0) {
            EXPECT_EQ(testsupport::pixelAt(video, fit.picture.x - 1, 0), marker);
            EXPECT_EQ(testsupport::pixelAt(video, fit.picture.x + fit.picture.w, size.second - 1), marker);
        }
        SDL_FreeSurface(video);
    }
    SDL_FreeSurface(picture);
}

// A blue picture with a red top-left pixel and a green bottom-right one, on
// a 2560 x 1440 video surface filled with a marker: each lands as a 3 x 3
// square at its place, and nothing outside the picture is touched.
TEST(WholePixels, EachPicturePixelBecomesASquareInTheMiddle) {
    SDL_Surface* picture = testsupport::makeScreen(640, 480);
    SDL_Surface* video = testsupport::makeScreen(2560, 1440);
    const Uint32 blue = SDL_MapRGB(picture->format, 0, 0, 255), red = SDL_MapRGB(picture->format, 255, 0, 0),
                 green = SDL_MapRGB(picture->format, 0, 255, 0), marker = SDL_MapRGB(video->format, 9, 9, 9);
    SDL_FillRect(picture, nullptr, blue);
    auto at = [](SDL_Surface* s, int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    at(picture, 0, 0) = red;
    at(picture, 639, 479) = green;
    SDL_FillRect(video, nullptr, marker);

    const ScreenFit fit = fitScreen(2560, 1440);
    ASSERT_EQ(int(fit.kind), int(FitKind::wholePixels));
    copyWholePixels(picture, video, fit);

    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) {
            EXPECT_EQ(at(video, 320 + dx, dy), red);
            EXPECT_EQ(at(video, 320 + 1917 + dx, 1437 + dy), green);
        }
    EXPECT_EQ(at(video, 323, 0), blue);
    EXPECT_EQ(at(video, 320, 3), blue);
    EXPECT_EQ(at(video, 2236, 1439), blue);
    // The bars beside the picture are left alone.
    EXPECT_EQ(at(video, 319, 0), marker);
    EXPECT_EQ(at(video, 2240, 1439), marker);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(video);
}

}  // namespace
