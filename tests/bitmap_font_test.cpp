// The bitmap font: the cell of every byte, where drawText puts its cells,
// transparency of white, clipping at the screen's and the sheet's edges, and
// a missing sheet.
#include "draw/BitmapFont.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::makeScreen;
using testsupport::makeSurface;
using testsupport::rgbAt;

namespace {

// The cells as the sheet lays them out, left to right.
const std::string sheetOrder =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz 1234567890,.-!?";

TEST(GlyphIndex, EveryByteFindsItsCellOrTheCellOfZ) {
    ASSERT_EQ(sheetOrder.size(), 68u);
    for (int byte = 0; byte < 256; ++byte) {
        const char ch = static_cast<char>(byte);
        const size_t cell = byte == 0 ? std::string::npos : sheetOrder.find(ch);
        const int expected = cell == std::string::npos ? 51 : int(cell);
        EXPECT_EQ(BitmapFont::glyphIndex(ch), expected) << "byte " << byte;
    }
}

// A sheet of the given size. Pixel (cx, cy) of cell i encodes i, cx and cy;
// about every seventh pixel is pure white, which the font keys out.
SDL_Surface* sheetPicture(int w, int h) {
    SDL_Surface* s = makeSurface(w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cell = x / 20, cx = x % 20;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                (cx * 3 + y) % 7 == 0
                    ? 0xFFFFFFu
                    : Uint32(cell * 3 + 1) << 16 | Uint32(cx * 12) << 8 | Uint32(y * 2 + 1);
        }
    return s;
}

const Uint32 background = 0x203040;

struct Placement {
    std::string text;
    int x, y;
};

// Fixture: a sheet written to a file the font loads, and a screen.
class FontDrawing : public ::testing::Test {
protected:
    void loadSheet(int w, int h) {
        sheet = sheetPicture(w, h);
        path = testsupport::makeTempDir("font") + "/alphabet.bmp";
        ASSERT_EQ(SDL_SaveBMP(sheet, path.c_str()), 0);
        screen = makeScreen();
        SDL_FillRect(screen, nullptr, background);
        font = new BitmapFont(screen, IMG_Load(path.c_str()));
    }
    void TearDown() override {
        delete font;
        if (sheet) SDL_FreeSurface(sheet);
        if (screen) SDL_FreeSurface(screen);
    }

    // What the screen must show: each character's cell, as far as the sheet
    // has it, at 20-pixel steps, white left out, later cells over earlier.
    void expectScreen(const std::vector<Placement>& placements) {
        std::vector<Uint32> expected(640 * 480, background);
        for (const Placement& p : placements)
            for (size_t i = 0; i < p.text.size(); ++i) {
                const int cell = BitmapFont::glyphIndex(p.text[i]);
                for (int cy = 0; cy < 100; ++cy)
                    for (int cx = 0; cx < 20; ++cx) {
                        const int sx = cell * 20 + cx, x = p.x + 20 * int(i) + cx, y = p.y + cy;
                        if (sx >= sheet->w || cy >= sheet->h || x < 0 || x >= 640 || y < 0 ||
                            y >= 480)
                            continue;
                        const Uint32 c = rgbAt(sheet, sx, cy);
                        if (c != 0xFFFFFF) expected[y * 640 + x] = c;
                    }
            }
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(rgbAt(screen, x, y), expected[y * 640 + x])
                    << "at (" << x << ", " << y << ")";
    }

    SDL_Surface* sheet = nullptr;
    SDL_Surface* screen = nullptr;
    BitmapFont* font = nullptr;
    std::string path;
};

struct TextCase {
    const char* name;
    std::vector<Placement> placements;
};

class FontText : public FontDrawing, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FontText, PlacesEachCharacterTwentyPixelsRightOfTheLast) {
    loadSheet(glyphs::sheetWidth, glyphs::cellHeight);
    for (const Placement& p : GetParam().placements) font->drawText(p.text.c_str(), p.x, p.y);
    expectScreen(GetParam().placements);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, FontText,
    ::testing::Values(TextCase{"empty", {{"", 10, 70}}}, TextCase{"A_then_z", {{"Az", 10, 70}}},
                      TextCase{"unlisted_signs_draw_z", {{"zQ:", 0, 0}}},
                      TextCase{"line_feed_is_a_cell_not_a_new_line", {{"a\nb", 5, 5}}},
                      TextCase{"high_bytes", {{"\xe9\x7f\xff", 300, 200}}},
                      TextCase{"thirty_two_characters_run_off_the_right",
                               {{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", 10, 200}}},
                      TextCase{"above_the_top", {{"Hi?", 100, -60}}},
                      TextCase{"left_and_below", {{"0,.-!", -15, 430}}},
                      TextCase{"lower_line_drawn_later_wins",
                               {{"ABCD", 10, 100}, {"wxyz", 10, 120}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontDrawing, DrawCharAboveTheTopShowsTheCellsLowerRows) {
    loadSheet(glyphs::sheetWidth, glyphs::cellHeight);
    font->drawChar('k', 40, -60);
    const int cell = BitmapFont::glyphIndex('k');
    for (int x = 0; x < 20; ++x) {
        // Row 60 of the cell lands on screen row 0, row 99 on row 39.
        const Uint32 top = rgbAt(sheet, cell * 20 + x, 60);
        const Uint32 bottom = rgbAt(sheet, cell * 20 + x, 99);
        EXPECT_EQ(rgbAt(screen, 40 + x, 0), top == 0xFFFFFF ? background : top);
        EXPECT_EQ(rgbAt(screen, 40 + x, 39), bottom == 0xFFFFFF ? background : bottom);
        EXPECT_EQ(rgbAt(screen, 40 + x, 40), background);
    }
}

TEST_F(FontDrawing, SheetSmallerThanACellDrawsOnlyWhatItHas) {
    // 30 x 50: the top half of cell 0, the left half of that of cell 1, and
    // nothing of cell 51.
    loadSheet(30, 50);
    font->drawText("ABz", 100, 100);
    font->drawChar('z', 0, 0);
    expectScreen({{"ABz", 100, 100}, {"z", 0, 0}});
    EXPECT_NE(rgbAt(screen, 101, 100), background);
    EXPECT_NE(rgbAt(screen, 121, 149), background);
    EXPECT_EQ(rgbAt(screen, 131, 101), background);
}

TEST(FontMissingSheet, DrawsNothingAndDoesNotFail) {
    SDL_Surface* screen = makeScreen();
    SDL_FillRect(screen, nullptr, background);
    BitmapFont font(screen, IMG_Load((testsupport::makeTempDir("font") + "/alphabet.png").c_str()));
    EXPECT_EQ(font.glyphSheet, nullptr);
    font.drawText("Once upon a time", 10, 70);
    font.drawChar('A', 0, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(rgbAt(screen, x, y), background);
    SDL_FreeSurface(screen);
}

}  // namespace
