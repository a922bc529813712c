// The scene timeline: its bounds, and the order in which a late scene's
// coins and effects lay their pictures down. Seeds are picked so that the
// shared generator gives each case's coins.
#include "draw/Gfx.h"
#include "show/SceneTimeline.h"
#include "show/Script.h"
#include "support/EffectFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testsupport::rgbAt;

namespace {

struct BoundCase {
    Sint32 demoTime;  // milliseconds
    int scene;
};

class SceneAt : public ::testing::TestWithParam<BoundCase> {};

TEST_P(SceneAt, LowerBoundIncludedUpperBoundExcluded) {
    EXPECT_EQ(SceneTimeline::sceneAt(GetParam().demoTime), GetParam().scene);
}

// Every scene's first millisecond and its last, from the script's table, and
// the largest demo time (the last scene never ends).
std::vector<BoundCase> boundCases() {
    std::vector<BoundCase> cases;
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        cases.push_back({script::startOf(scene), scene});
        if (scene < script::sceneCount) cases.push_back({script::endOf(scene) - 1, scene});
    }
    cases.push_back({0x7FFFFFFF, script::sceneCount});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, SceneAt, ::testing::ValuesIn(boundCases()),
    [](const auto& info) { return std::to_string(info.param.demoTime); });

constexpr Uint32 before = 0x123456;  // what the previous frame left on the screen
// These colours differ from one another and from the previous frame's, so a single pixel tells
// which picture was laid down last.
constexpr Uint32 corpse = 0x701010, backdrop = 0x203040, white = 0xFFFFFF;
constexpr Uint32 scr1 = 0xE00000, scr2 = 0x00E000, scr3 = 0x0000E0, scr4 = 0xE0E000,
                 scr5 = 0x00E0E0;

// Both helpers draw from the same shared generator as the timeline, so a call here uses up one
// number just as the scene's own call does.
inline int coin() { return testsupport::random().between(0, 1); }
inline int tenth() { return testsupport::random().between(0, 10); }

struct LateCase {
    const char* name;
    Sint32 demoTime;               // milliseconds
    // The order of the terms matters: && goes left to right and stops at the first mismatch, so a
    // seed fits when its opening draws match one by one. A term moved or left out would pair later
    // conditions with the wrong draws.
    std::function<bool()> coins;   // the draws this case needs, in the timeline's order
    // The corpse picture is 10 x 10, so (5, 5) can show it while (600, 400) shows what lies around
    // it.
    Uint32 atCorpse, elsewhere;    // colours at (5, 5) and (600, 400) afterwards
    int draws;                     // numbers the frame draws; -1 when the witches may add some
};

class LateScene : public ::testing::TestWithParam<LateCase> {};

TEST_P(LateScene, LaysItsPicturesInItsOrder) {
    const LateCase& c = GetParam();
    SDL_Surface* screen = testsupport::makeScreen();
    FixedClock clock(Uint32(c.demoTime));
    MediaCatalogue media;
    media.folder = testsupport::makeTempDir("timeline");
    media.chickenCorpse = fixtures::solidPicture(10, 10, corpse);
    media.batBackdrop = fixtures::solidPicture(640, 480, backdrop);
    media.scr1 = fixtures::solidPicture(640, 480, scr1);
    media.scr2 = fixtures::solidPicture(640, 480, scr2);
    media.scr3 = fixtures::solidPicture(640, 480, scr3);
    media.scr4 = fixtures::solidPicture(640, 480, scr4);
    media.scr5 = fixtures::solidPicture(640, 480, scr5);
    SceneTimeline timeline(Stage{screen, clock, media, testsupport::random()});

    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x12, 0x34, 0x56));
    testsupport::random().seed(fixtures::seedWhere(c.coins));
    const auto start = testsupport::random().count();
    timeline.drawScene(c.demoTime, 16);
    if (c.draws >= 0) {
        EXPECT_EQ(testsupport::random().count() - start, Uint64(c.draws));
    }
    EXPECT_EQ(rgbAt(screen, 5, 5), c.atCorpse);
    EXPECT_EQ(rgbAt(screen, 600, 400), c.elsewhere);

    for (SDL_Surface* p : {media.chickenCorpse, media.batBackdrop, media.scr1, media.scr2,
                           media.scr3, media.scr4, media.scr5})
        SDL_FreeSurface(p);
    SDL_FreeSurface(screen);
}

// In scene 14 a first coin of 1 gives the backdrop, the next decides the corpse and the third the
// end flash. A fourth coin of 1 then picks scr5; on 0 a fifth is drawn, and 1 there gives scr4. So
// 1, 1, 0 leaves the corpse over the backdrop after three draws, and 1, 0, 1, 0, 1 ends on scr4
// after five. In scene 12 a tenth of 0 passes over scr1 and draws again for scr2, hence one draw
// more.
INSTANTIATE_TEST_SUITE_P(
    Coins, LateScene,
    ::testing::Values(
        LateCase{"scene9_bats", 141000, [] { return coin() == 1; }, backdrop, backdrop, 1},
        LateCase{"scene9_witches_on_white", 141000, [] { return coin() == 0; }, white, white, -1},
        // Scene 12: the corpse comes after the flash...
        LateCase{"scene12_corpse_over_flash", 165000,
                 [] { return coin() == 1 && tenth() != 0 && coin() == 1; }, corpse, scr1, 3},
        LateCase{"scene12_second_flash_no_corpse", 165000,
                 [] { return coin() == 1 && tenth() == 0 && tenth() != 0 && coin() == 0; }, scr2,
                 scr2, 4},
        // ...in scene 13 before it.
        LateCase{"scene13_flash_over_corpse", 171000,
                 [] { return coin() == 1 && coin() == 1 && tenth() != 0; }, scr1, scr1, 3},
        // Scene 14 with both choice coins 0 and no corpse, no end flash:
        // nothing is drawn, the previous frame stays.
        LateCase{"scene14_nothing_new", 177000,
                 [] { return coin() == 0 && coin() == 0 && coin() == 0 && coin() == 0; }, before,
                 before, 4},
        LateCase{"scene14_end_flash_second_choice", 177000,
                 [] { return coin() == 1 && coin() == 0 && coin() == 1 && coin() == 0 &&
                             coin() == 1; },
                 scr4, scr4, 5},
        LateCase{"scene14_corpse_under_end_flash", 177000,
                 [] { return coin() == 1 && coin() == 1 && coin() == 1 && coin() == 1; }, scr5,
                 scr5, 4},
        LateCase{"scene14_corpse_no_end_flash", 177000,
                 [] { return coin() == 1 && coin() == 1 && coin() == 0; }, corpse, backdrop, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
