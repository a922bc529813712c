// Checks of the generated media folder: every picture has the size and the
// transparency its place in the show needs, the glyph sheet keeps the font's
// layout and draws no pale fringe, and the music has the length, loudness and
// continuity the script needs.
#include "draw/GlyphLayout.h"
#include "media/MediaManifest.h"
#include "show/Script.h"
#include "support/BuildPaths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string mediaDir = buildpaths::mediaDir;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr load(const std::string& file) {
    return SurfacePtr(IMG_Load((mediaDir + "/" + file).c_str()), SDL_FreeSurface);
}

struct Rgba {
    Uint8 r, g, b, a;
};

Rgba pixel(SDL_Surface* s, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 value = 0;
    if (s->format->BytesPerPixel == 4) value = *reinterpret_cast<const Uint32*>(p);
    else if (s->format->BytesPerPixel == 3) value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16;
    Rgba c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// ---------------------------------------------------------------- pictures

enum class Role {
    Opaque,   // full picture blitted whole: no alpha channel
    Sprite,   // shape on a see-through ground: corners transparent, body opaque
    Overlay,  // 640 x 480 laid over the screen: mostly see-through
};

struct PictureCase {
    const char* file;
    int minWidth, maxWidth, minHeight, maxHeight;  // pixels
    Role role;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class PictureFiles : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFiles, HaveTheirSizeAndTransparency) {
    const PictureCase& c = GetParam();
    SurfacePtr picture = load(c.file);
    ASSERT_TRUE(picture) << c.file << ": " << IMG_GetError();
    SDL_Surface* s = picture.get();
    EXPECT_GE(s->w, c.minWidth);
    EXPECT_LE(s->w, c.maxWidth);
    EXPECT_GE(s->h, c.minHeight);
    EXPECT_LE(s->h, c.maxHeight);
    if (c.role == Role::Opaque) {
        EXPECT_EQ(s->format->Amask, 0u) << "an opaque picture is stored without alpha";
        EXPECT_EQ(s->format->BytesPerPixel, 3);
        return;
    }
    ASSERT_NE(s->format->Amask, 0u) << "transparency must come from the file's alpha";
    long transparent = 0, solid = 0;
    double alphaSum = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8 a = pixel(s, x, y).a;
            transparent += a == 0;
            solid += a == 255;
            alphaSum += a / 255.0;
        }
    const double area = double(s->w) * s->h;
    if (c.role == Role::Sprite) {
        for (auto [x, y] : {std::pair{0, 0}, {s->w - 1, 0}, {0, s->h - 1}, {s->w - 1, s->h - 1}})
            EXPECT_EQ(pixel(s, x, y).a, 0) << "corner " << x << "," << y << " must be see-through";
        EXPECT_GT(solid, area * 0.04) << "the sprite needs an opaque body";
    } else {
        EXPECT_LT(alphaSum / area, 0.6) << "an overlay must let most of the screen through";
        EXPECT_GT(alphaSum / area, 0.001) << "an overlay must show something";
    }
}

const PictureCase pictureCases[] = {PictureCase{"eyes.png", 24, 80, 8, 40, Role::Sprite},
                      PictureCase{"match.png", 16, 100, 40, 100, Role::Sprite},
                      PictureCase{"lit_match.png", 16, 100, 40, 100, Role::Sprite},
                      PictureCase{"castle.png", 640, 640, 480, 480, Role::Opaque},
                      PictureCase{"bat.png", 60, 200, 30, 120, Role::Sprite},
                      PictureCase{"ascii.png", 200, 640, 60, 300, Role::Overlay},
                      PictureCase{"murkwen_demo.png", 400, 500, 140, 200, Role::Sprite},
                      PictureCase{"fladder.png", 24, 100, 12, 60, Role::Sprite},
                      PictureCase{"witch_small.png", 100, 250, 50, 160, Role::Sprite},
                      PictureCase{"witch_big.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"frame.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"1373936.png", 640, 640, 480, 480, Role::Opaque},
                      PictureCase{"graphics.png", 200, 300, 30, 60, Role::Sprite},
                      PictureCase{"programming.png", 200, 300, 30, 60, Role::Sprite},
                      PictureCase{"music.png", 200, 300, 30, 60, Role::Sprite},
                      PictureCase{"chicken_corpse.png", 100, 320, 80, 240, Role::Sprite},
                      PictureCase{"scr1.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"scr2.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"scr3.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"scr4.png", 640, 640, 480, 480, Role::Overlay},
                      PictureCase{"scr5.png", 640, 640, 480, 480, Role::Overlay}};

INSTANTIATE_TEST_SUITE_P(Media, PictureFiles, ::testing::ValuesIn(pictureCases));

// A picture added to the media table gets its expectations here too.
TEST(PictureExpectations, CoverEveryPictureOfTheMediaTable) {
    std::vector<std::string> table(std::begin(media::pictureFiles), std::end(media::pictureFiles)), cases;
    for (const PictureCase& c : pictureCases) cases.push_back(c.file);
    EXPECT_EQ(cases, table);
}

// The frame lies over almost every frame: its centre must never hide the
// show, and its left border (which the last scene smears across the screen)
// must be solid so the streaks carry its colours.
TEST(FramePicture, CentreIsClearAndLeftBorderSolid) {
    SurfacePtr frame = load("frame.png");
    ASSERT_TRUE(frame);
    for (int y = 110; y < 370; ++y)
        for (int x = 130; x < 510; ++x) ASSERT_EQ(pixel(frame.get(), x, y).a, 0) << "at " << x << "," << y;
    for (int y = 0; y < 480; ++y) ASSERT_EQ(pixel(frame.get(), 2, y).a, 255) << "left border row " << y;
}

// The lit match is drawn over the unlit one at the same place: one footprint,
// and the lit one covers at least what the unlit one shows.
TEST(MatchPictures, LitMatchCoversTheUnlitOne) {
    SurfacePtr match = load("match.png"), lit = load("lit_match.png");
    ASSERT_TRUE(match && lit);
    ASSERT_EQ(match->w, lit->w);
    ASSERT_EQ(match->h, lit->h);
    for (int y = 0; y < match->h; ++y)
        for (int x = 0; x < match->w; ++x)
            if (pixel(match.get(), x, y).a == 255) {
                ASSERT_EQ(pixel(lit.get(), x, y).a, 255) << x << "," << y;
            }
}

// Film scratches show in ten frames of eleven: they must stay light.
TEST(ScratchOverlay, IsMostlySeeThrough) {
    SurfacePtr scratches = load("scr1.png");
    ASSERT_TRUE(scratches);
    long clear = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) clear += pixel(scratches.get(), x, y).a < 40;
    EXPECT_GT(clear, 640 * 480 * 9 / 10);
}

// ------------------------------------------------------------- glyph sheet

using glyphs::cellHeight;
using glyphs::cellWidth;

bool isWhite(const Rgba& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

class GlyphSheet : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = load("alphabet.png");
        ASSERT_TRUE(sheet) << IMG_GetError();
    }
    // Columns of the cell that hold ink, and the rows that do.
    void inkBox(int cell, int& left, int& right, int& top, int& bottom) const {
        left = cellWidth, right = -1, top = cellHeight, bottom = -1;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                if (!isWhite(pixel(sheet.get(), cell * cellWidth + x, y))) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
    }
    SurfacePtr sheet{nullptr, SDL_FreeSurface};
};

TEST_F(GlyphSheet, IsOneRowOfCellsWithoutAlpha) {
    EXPECT_EQ(sheet->w, glyphs::sheetWidth);
    EXPECT_EQ(sheet->h, cellHeight);
    EXPECT_EQ(sheet->format->BytesPerPixel, 3) << "white is the colour key: no alpha channel";
}

TEST_F(GlyphSheet, EveryGlyphSitsInTheTopTwentyRowsAndOnlyTheSpaceIsBlank) {
    for (int cell = 0; cell < glyphs::cellCount; ++cell) {
        int left, right, top, bottom;
        inkBox(cell, left, right, top, bottom);
        if (cell == 52) {
            EXPECT_EQ(right, -1) << "the space cell must be all white";
            continue;
        }
        ASSERT_GE(right, 0) << "cell " << cell << " is empty";
        // Story lines stand 20 pixels apart: ink below row 20 would run into the next line.
        EXPECT_LE(bottom, 20) << "cell " << cell;
    }
}

// Cell order spot checks: shapes that only the right character has.
TEST_F(GlyphSheet, CellsHoldTheirCharacters) {
    struct Expect {
        int cell;
        const char* what;
        bool (*holds)(int left, int right, int top, int bottom);
    };
    const Expect expectations[] = {
        {12, "M is wide", [](int l, int r, int, int) { return r - l >= 13; }},
        {66, "the exclamation mark is narrow", [](int l, int r, int, int) { return r - l <= 9; }},
        {32, "g hangs below the baseline", [](int, int, int, int b) { return b >= 17; }},
        {64, "the full stop sits low", [](int, int, int t, int) { return t >= 10; }},
        {65, "the hyphen floats mid-line", [](int, int, int t, int b) { return t >= 6 && b <= 14; }},
        {53, "1 stands on the baseline", [](int, int, int, int b) { return b <= 17; }},
        {63, "the comma hangs below the baseline", [](int, int, int, int b) { return b >= 16; }},
    };
    for (const Expect& e : expectations) {
        int left, right, top, bottom;
        inkBox(e.cell, left, right, top, bottom);
        EXPECT_TRUE(e.holds(left, right, top, bottom))
            << e.what << " (cell " << e.cell << ": x " << left << ".." << right << ", y " << top << ".." << bottom
            << ")";
    }
}

// The story is set in the fixed 20-pixel advance: letters as narrow as the
// face draws them would read letter-spaced, so the typical letter fills most
// of its cell. Every glyph leaves the cell's first two columns empty: the
// story's lines start at column 10, under the frame's 12-pixel border.
TEST_F(GlyphSheet, LettersFillTheirAdvanceClearOfTheFramesBorder) {
    std::vector<int> widths;
    for (int cell = 0; cell < 68; ++cell) {
        if (cell == 52) continue;
        int left, right, top, bottom;
        inkBox(cell, left, right, top, bottom);
        EXPECT_GE(left, 2) << "cell " << cell;
        if (cell < 52) widths.push_back(right - left + 1);
    }
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    EXPECT_GE(widths[widths.size() / 2], 15) << "median letter width, pixels";
}

// The white colour key removes only pure white: any pale pixel at a glyph's
// edge would show as a halo on the grey story page.
TEST_F(GlyphSheet, GlyphEdgesAreDarkNotNearWhite) {
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < sheet->w; ++x) {
            const Rgba c = pixel(sheet.get(), x, y);
            if (isWhite(c)) continue;
            bool touchesWhite = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < sheet->w && ny < cellHeight && isWhite(pixel(sheet.get(), nx, ny)))
                    touchesWhite = true;
            }
            if (touchesWhite) {
                ASSERT_LT(std::max({c.r, c.g, c.b}), 110) << "pale edge pixel at " << x << "," << y;
            }
            ASSERT_FALSE(c.r > 240 && c.g > 240 && c.b > 240) << "near-white ink at " << x << "," << y;
        }
}

// ------------------------------------------------------------------- music

struct DecodedMusic {
    int rate = 0, channels = 0;
    std::vector<float> frames;  // interleaved
};

DecodedMusic decodeMusic() {
    DecodedMusic music;
    OggVorbis_File file;
    if (ov_fopen((mediaDir + "/murkwen_music.ogg").c_str(), &file) != 0) return music;
    const vorbis_info* info = ov_info(&file, -1);
    music.rate = int(info->rate);
    music.channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    long got;
    while ((got = ov_read_float(&file, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < music.channels; ++c) music.frames.push_back(pcm[c][i]);
    ov_clear(&file);
    return music;
}

TEST(Music, FitsTheScriptInLengthLoudnessAndContinuity) {
    const DecodedMusic music = decodeMusic();
    ASSERT_EQ(music.rate, 44100);
    ASSERT_EQ(music.channels, 2);
    // Exactly as long as the script says: every player's loop and the
    // captures' end follow script::musicEnd.
    EXPECT_EQ(long(music.frames.size() / 2), long(script::musicEnd) * music.rate / 1000);

    double peak = 0, sum = 0;
    for (float v : music.frames) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * v;
    }
    const double peakDb = 20 * std::log10(peak);
    const double rmsDb = 10 * std::log10(sum / music.frames.size());
    // A rough window: the mastering aims at a loudness (LUFS, measured by
    // the music_figures test), whose RMS depends on the mix.
    EXPECT_LE(peakDb, -1.0);
    EXPECT_GE(rmsDb, -18.0);
    EXPECT_LE(rmsDb, -11.5);

    // No 10-second stretch before the endless beams may fall silent: one
    // second's energy at a time, summed over every window of ten.
    const int scriptSeconds = 182;
    std::vector<double> energy(scriptSeconds, 0.0);
    for (int s = 0; s < scriptSeconds; ++s)
        for (size_t i = size_t(s) * music.rate * 2; i < size_t(s + 1) * music.rate * 2; ++i)
            energy[s] += double(music.frames[i]) * music.frames[i];
    for (int start = 0; start + 10 <= scriptSeconds; ++start) {
        double windowEnergy = 0;
        for (int s = start; s < start + 10; ++s) windowEnergy += energy[s];
        const double windowDb = 10 * std::log10(windowEnergy / (10.0 * music.rate * 2) + 1e-20);
        ASSERT_GT(windowDb, -40.0) << "quiet stretch from " << start << " s";
    }
}

}  // namespace
