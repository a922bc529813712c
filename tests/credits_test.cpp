// The credits pages: the art's path on the clock, and the jitter of every
// trembling item in the order the generator hands it out.
#include "draw/Gfx.h"
#include "effects/Credits.h"
#include "support/EffectFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using fixtures::findColour;
using fixtures::Spot;
using testsupport::rgbAt;

namespace {

constexpr Uint8 artTag = 77;
constexpr Uint32 corpseColour = 0x501010;
constexpr Uint32 logoColour = 0x30A0A0;
constexpr Uint32 programmingColour = 0xA03000;
constexpr Uint32 graphicsColour = 0x00A030;
constexpr Uint32 musicColour = 0x3000A0;

struct CreditsFixture : ::testing::Test {
    std::string folder = testsupport::makeTempDir("credits");
    SDL_Surface* screen = testsupport::makeScreen();
    FixedClock clock;
    MediaCatalogue media;

    void SetUp() override {
        fixtures::writeMarkerGlyphSheet(folder);
        media.folder = folder;
        media.chickenCorpse = fixtures::solidPicture(4, 4, corpseColour);
        media.asciiArt = fixtures::taggedPicture(30, 60, artTag);
        media.logo = fixtures::solidPicture(5, 3, logoColour);
        media.creditProgramming = fixtures::solidPicture(6, 2, programmingColour);
        media.creditGraphics = fixtures::solidPicture(6, 2, graphicsColour);
        media.creditMusic = fixtures::solidPicture(6, 2, musicColour);
    }
    void TearDown() override {
        for (SDL_Surface* p : {media.chickenCorpse, media.asciiArt, media.logo,
                               media.creditProgramming, media.creditGraphics, media.creditMusic})
            SDL_FreeSurface(p);
        SDL_FreeSurface(screen);
    }
};

struct ArtCase {
    Uint32 ticks;  // milliseconds
    int row;       // top row of the art
};

class ArtPath : public CreditsFixture, public ::testing::WithParamInterface<ArtCase> {};

TEST_P(ArtPath, FollowsTheClockAlone) {
    clock.now = GetParam().ticks;
    Credits credits(Stage{screen, clock, media, testsupport::random()});
    credits.drawTitle(credits.chooseTitle());
    const auto art = fixtures::locateTagged(screen, artTag);
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(*art, (Spot{0, GetParam().row}));
}

// A quarter and three quarters of the 5.03 s period; truncation toward zero
// keeps the extremes at 349 and -49.
INSTANTIATE_TEST_SUITE_P(Ticks, ArtPath,
                         ::testing::Values(ArtCase{0, 150}, ArtCase{1257, 349},
                                           ArtCase{3770, -49}, ArtCase{2513, 150}));

// The eight credit items in their drawing order: base position, the colour
// that marks them and where the mark lies relative to the jittered position.
struct Item {
    const char* what;
    int x, y;      // base position, pixels
    Uint32 mark;   // colour to look for
    int dx, dy;    // offset of the mark from the item's position
};
const Item items[] = {
    {"programming", 20, 300, programmingColour, 0, 0},
    {"graphics", 20, 350, graphicsColour, 0, 0},
    {"music", 20, 400, musicColour, 0, 0},
    // Names: the marker of the second character (the first is a blank).
    {" fonk grimHolde ", 300, 300, fixtures::markerColour(31), 23, 5},  // f
    {" Tromble vuv", 350, 320, fixtures::markerColour(19), 23, 5},      // T
    {" grimHolde ", 300, 350, fixtures::markerColour(32), 23, 5},       // g
    {" Tromble Vaspen", 300, 370, fixtures::markerColour(19), 23, 5},
    {" Tromble", 300, 400, fixtures::markerColour(19), 23, 5},
};

Spot drawnAt(SDL_Surface* screen, const Item& item) {
    const auto m = findColour(screen, item.mark, item.x + item.dx, item.y + item.dy,
                              item.x + item.dx + 10, item.y + item.dy + 10);
    if (!m) return {-1, -1};
    return {m->x - item.dx, m->y - item.dy};
}

class CreditsJitter : public CreditsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(CreditsJitter, EachItemTakesItsRowThenItsColumnFromTheSequence) {
    const bool logoShown = GetParam();
    const unsigned seed = fixtures::seedWhere([&] { return (testsupport::random().between(0, 10) != 0) == logoShown; });
    Credits credits(Stage{screen, clock, media, testsupport::random()});

    // The same numbers, drawn in advance: gate, logo (row, column), then
    // (row, column) for each item.
    testsupport::random().seed(seed);
    testsupport::random().between(0, 10);
    Spot logo{-1, -1};
    if (logoShown) {
        const int jy = testsupport::random().between(0, 10);
        logo = {95 + testsupport::random().between(0, 10), 155 + jy};
    }
    std::vector<Spot> expected;
    for (const Item& item : items) {
        const int jy = testsupport::random().between(0, 10);
        expected.push_back({item.x + testsupport::random().between(0, 10), item.y + jy});
    }

    testsupport::random().seed(seed);
    const auto before = testsupport::random().count();
    const Credits::TitleChoices title = credits.chooseTitle();
    credits.drawCredits(title, credits.chooseCredits());
    EXPECT_EQ(testsupport::random().count() - before, logoShown ? 19u : 17u);

    const auto seenLogo = findColour(screen, logoColour, 95, 155, 105, 165);
    if (logoShown) {
        ASSERT_TRUE(seenLogo.has_value());
        EXPECT_EQ(*seenLogo, logo);
    } else {
        EXPECT_FALSE(seenLogo.has_value());
    }
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(drawnAt(screen, items[i]), expected[i]) << items[i].what;
    EXPECT_EQ(rgbAt(screen, 3, 3), corpseColour);
    EXPECT_EQ(rgbAt(screen, 639, 0), 0u) << "the page starts from black";
}

INSTANTIATE_TEST_SUITE_P(Logo, CreditsJitter, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "shown" : "dropped"; });

TEST_F(CreditsFixture, TitleDrawsOneOrThreeNumbers) {
    Credits credits(Stage{screen, clock, media, testsupport::random()});
    for (bool logoShown : {false, true}) {
        testsupport::random().seed(fixtures::seedWhere([&] { return (testsupport::random().between(0, 10) != 0) == logoShown; }));
        const auto before = testsupport::random().count();
        credits.drawTitle(credits.chooseTitle());
        EXPECT_EQ(testsupport::random().count() - before, logoShown ? 3u : 1u);
        EXPECT_EQ(findColour(screen, logoColour, 0, 0, 639, 479).has_value(), logoShown);
        EXPECT_FALSE(findColour(screen, programmingColour, 0, 0, 639, 479).has_value());
    }
}

}  // namespace
