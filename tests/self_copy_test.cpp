// The smear copies the screen onto itself: the drawing layer must treat that
// as a move from an unchanged copy, whatever order the library copies in.
#include "draw/Gfx.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::makeScreen;
using testsupport::pixelAt;

namespace {

Uint32 positionValue(int x, int y) { return Uint32(y) << 12 | Uint32(x); }

struct MoveCase {
    int dx, dy;
};

class SelfCopy : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SelfCopy, MovesTheWholeScreenAsFromASnapshot) {
    const MoveCase c = GetParam();
    SDL_Surface* screen = makeScreen();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            static_cast<Uint32*>(screen->pixels)[y * screen->pitch / 4 + x] = positionValue(x, y);

    gfx::blit(screen, screen, 0, 0, c.dx, c.dy, 640, 480);

    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int sx = x - c.dx, sy = y - c.dy;
            const bool moved = sx >= 0 && sx < 640 && sy >= 0 && sy < 480;
            // Pixels the moved picture no longer covers keep what they held.
            ASSERT_EQ(pixelAt(screen, x, y), moved ? positionValue(sx, sy) : positionValue(x, y))
                << "at (" << x << ", " << y << ") after moving by (" << c.dx << ", " << c.dy << ")";
        }
    SDL_FreeSurface(screen);
}

// The beams move right by 3 to 10 and down by 0 or 1; right and up shows the
// copy is not merely lucky in one direction.
INSTANTIATE_TEST_SUITE_P(Displacements, SelfCopy,
                         ::testing::Values(MoveCase{3, 0}, MoveCase{5, 1}, MoveCase{10, 1},
                                           MoveCase{5, -2}),
                         [](const auto& info) {
                             const MoveCase c = info.param;
                             return "dx" + std::to_string(c.dx) + "_dy" +
                                    (c.dy < 0 ? "minus" + std::to_string(-c.dy)
                                              : std::to_string(c.dy));
                         });

}  // namespace
