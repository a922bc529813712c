// The story scroller: its grey band with raw four-equal-byte values, the
// scroll arithmetic and its truncation, and the lines' order of drawing.
#include "draw/BitmapFont.h"
#include "draw/GlyphLayout.h"
#include "effects/StoryScroller.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::pixelAt;
using testsupport::rgbAt;

namespace {

// Cell i of the fixture sheet is one solid colour that names it.
Uint32 cellColour(int cell) { return Uint32(cell * 3 + 1) << 16 | Uint32(200 - cell) << 8 | 7; }

// A media folder whose glyph sheet has solid cells; the file holds a BMP,
// which the image loader recognises by its content. A 24-bit sheet, as the
// generated one, is drawn by the font's prepared blits; a 32-bit one by SDL.
std::string folderWithSheet(int bitsPerPixel = 32) {
    const std::string folder = testsupport::makeTempDir("story");
    SDL_Surface* sheet = makeSurface(glyphs::sheetWidth, glyphs::cellHeight, bitsPerPixel, 0x00FF0000, 0x0000FF00,
                                     0x000000FF, 0);
    for (int cell = 0; cell < glyphs::cellCount; ++cell) {
        SDL_Rect r{Sint16(cell * glyphs::cellWidth), 0, glyphs::cellWidth, glyphs::cellHeight};
        SDL_FillRect(sheet, &r, cellColour(cell));
    }
    SDL_SaveBMP(sheet, (folder + "/alphabet.png").c_str());
    SDL_FreeSurface(sheet);
    return folder;
}

class StoryScrollerTest : public ::testing::Test {
protected:
    void build(const std::string& folder) {
        screen = makeScreen();
        media.folder = folder;
        scroller = new StoryScroller(Stage{screen, clock, media, testsupport::random()});
    }
    void TearDown() override {
        delete scroller;
        SDL_FreeSurface(screen);
    }
    SDL_Surface* screen = nullptr;
    FixedClock clock;
    MediaCatalogue media;
    StoryScroller* scroller = nullptr;
};

struct BandCase {
    int row;
    int grey;
    bool band;  // raw value with all four bytes equal, not the mapped background
};

class StoryBand : public StoryScrollerTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(StoryBand, RowsHoldTheirGreyLevel) {
    build(testsupport::makeTempDir("story-empty"));  // no sheet: no text over the band
    scroller->drawFrame(20);
    const BandCase c = GetParam();
    const Uint32 expected =
        c.band ? Uint32(c.grey) * 0x01010101u : SDL_MapRGB(screen->format, c.grey, c.grey, c.grey);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(screen, x, c.row), expected) << "x " << x;
}

INSTANTIATE_TEST_SUITE_P(Rows, StoryBand,
                         ::testing::Values(BandCase{0, 80, false}, BandCase{339, 80, false},
                                           BandCase{340, 80, true}, BandCase{341, 79, true},
                                           BandCase{342, 79, true}, BandCase{343, 78, true},
                                           BandCase{477, 11, true}, BandCase{478, 11, true},
                                           BandCase{479, 80, false}));

TEST_F(StoryScrollerTest, FirstFrameOfTwentyMilliseconds) {
    build(folderWithSheet());
    scroller->drawFrame(20);
    EXPECT_EQ(scroller->scrollPosition, -399.63428571428574);
    EXPECT_EQ(scroller->lineY(1), 469);
    EXPECT_EQ(scroller->lineY(2), 489);

    // Line 1's 29 characters on rows 469-479, the last a space at x = 570.
    const char* line = StoryScroller::storyLines[0];
    ASSERT_EQ(std::strlen(line), 29u);
    EXPECT_EQ(line[28], ' ');
    // Beside the text: the band's level 15 on row 469, the background on 479.
    for (int y : {469, 479})
        for (int x = 0; x < 640; ++x) {
            const int i = (x - 10) / 20;
            const Uint32 expected = x >= 10 && x < 10 + 29 * 20
                                        ? cellColour(BitmapFont::glyphIndex(line[i]))
                                        : (y == 469 ? 0x0F0F0Fu : 0x505050u);
            ASSERT_EQ(rgbAt(screen, x, y), expected) << "at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(rgbAt(screen, 575, 470), cellColour(52));  // the space's cell
    EXPECT_EQ(rgbAt(screen, 300, 468), 0x101010u);       // just above the line
}

TEST_F(StoryScrollerTest, ZeroFrameKeepsTheTextAndRedrawsTheBackground) {
    build(folderWithSheet());
    scroller->drawFrame(20);
    SDL_FillRect(screen, nullptr, 0xFF00FF);
    scroller->drawFrame(0);
    EXPECT_EQ(scroller->scrollPosition, -399.63428571428574);
    EXPECT_EQ(rgbAt(screen, 5, 5), 0x505050u);
    EXPECT_EQ(rgbAt(screen, 10, 469), cellColour(BitmapFont::glyphIndex('O')));
    EXPECT_EQ(rgbAt(screen, 10, 468), 0x101010u);
}

TEST_F(StoryScrollerTest, TruncationNearTheTopEdge) {
    build(testsupport::makeTempDir("story-empty"));
    scroller->scrollPosition = 80.5;
    EXPECT_EQ(scroller->lineY(1), -10);
    EXPECT_EQ(scroller->lineY(2), 9);
    EXPECT_EQ(scroller->lineY(29), 549);
}

class StoryLines : public StoryScrollerTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoryLines, LowerLinesAreDrawnOverUpperOnes) {
    build(folderWithSheet(GetParam()));
    scroller->scrollPosition = 0;
    scroller->drawFrame(0);
    // Line k stands at 50 + 20k, its cells 100 rows high: on row r, column
    // i's pixel comes from the last line that covers r and has an i-th
    // character; empty places show the background.
    for (int y : {75, 95, 169, 300, 339, 479})
        for (int i = 0; i < 31; ++i) {
            int owner = 0;
            for (int k = 1; k <= 29; ++k)
                if (y >= 50 + 20 * k && y < 150 + 20 * k &&
                    std::strlen(StoryScroller::storyLines[k - 1]) > size_t(i))
                    owner = k;
            const int x = 10 + 20 * i + 7;
            if (x >= 640) break;
            if (owner == 0) continue;
            EXPECT_EQ(rgbAt(screen, x, y),
                      cellColour(BitmapFont::glyphIndex(StoryScroller::storyLines[owner - 1][i])))
                << "row " << y << " character " << i << " of line " << owner;
        }
}

INSTANTIATE_TEST_SUITE_P(SheetDepths, StoryLines, ::testing::Values(24, 32));

}  // namespace

namespace {

// Whatever the screen held, a frame without text leaves every row either
// the background grey or its band level: nothing of the old picture shows.
TEST(StoryBackground, CoversTheWholeScreen) {
    SDL_Surface* screen = testsupport::makeScreen();
    for (int i = 0; i < 640 * 480; ++i) static_cast<Uint32*>(screen->pixels)[i] = Uint32(i) * 2654435761u;
    FixedClock clock(0);
    MediaCatalogue media;
    media.folder = testsupport::makeTempDir("story-bare");  // no glyph sheet
    Stage stage{screen, clock, media, testsupport::random()};
    StoryScroller story(stage);
    story.drawFrame(16);
    const Uint32 background = SDL_MapRGB(screen->format, 80, 80, 80);
    for (int y = 0; y < 480; ++y) {
        const int level = 80 - (y - 339) / 2;
        const Uint32 expected = y >= 340 && y <= 478 ? Uint32(level) * 0x01010101u : background;
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(screen, x, y), expected) << "at (" << x << ", " << y << ")";
    }
    SDL_FreeSurface(screen);
}

}  // namespace
