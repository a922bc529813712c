#include "draw/PreparedBlit.h"

#include "sdl/BlitClip.h"
#include "draw/ScreenSizedPicture.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
// Where the compiler can build a function for AVX2 beside the rest and ask
// the processor for it (x86-64 ELF; not Windows, whose GCC does not align
// the stack for 32-byte values), mixed stretches are drawn eight pixels at a
// time on processors that have it: with SSE2's two-operand instructions the
// blend was bound by the count of instructions, and a whole-screen flash
// (scr2) went from 0.16 to 0.065 ms.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define MURKWEN_AVX2_BLEND 1
#include <immintrin.h>
#endif
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// What happens to the screen pixel under a run of picture pixels p.
enum class RunKind : Uint8 {
    copy,         // screen = p (p's fourth byte as SDL writes it)
    copyKeepTop,  // screen keeps its fourth byte, takes p's colour
    blendSameOrder,   // SDL's alpha blend for a picture laid out like the screen
    // A stretch of a picture with its channels in another order, whatever
    // each pixel's alpha: 0 leaves the screen pixel, 255 copies p, others
    // are SDL's blend. Such stretches cover short gaps and short opaque runs
    // too, and start and end on columns that are multiples of 4 (the
    // picture's last column aside), so that they are drawn four pixels at a
    // time without a branch per pixel; the columns they cover beyond their
    // own visible pixels hold alpha 0.
    mixedOtherOrder,
};

// Eight bytes, so that a row's runs share a cache line or two.
struct Run {
    Uint32 pixel;         // index in Prepared::pixels of the run's first pixel
    Uint16 start;         // first column, pixels
    Uint16 length : 14;   // pixels
    Uint16 kindBits : 2;  // a RunKind
    RunKind kind() const { return RunKind(kindBits); }
};

// Pixels; a longer stretch is cut into runs. A multiple of 8, so that the
// parts of a cut mixed stretch keep its columns' alignment.
constexpr int maxRunLength = (1 << 14) - 8;

// How the runs of a picture with its channels in another order are formed:
// a transparent gap of fewer than `mixedGap` pixels, or an opaque run of
// fewer than `copiedRun`, joins the mixed stretch around it. Blending a few
// more pixels costs less than starting a run, whose length the processor
// cannot predict (scr1's scratches and dust were 7,000 runs of 1 - 4
// pixels, a third of its blit). Gaps of 16 or 32 measured the same.
constexpr int mixedGap = 8;        // pixels
constexpr int copiedRun = 16;      // pixels
constexpr int stretchColumns = 4;  // mixed stretches start and end on multiples of this column

// What was prepared, and the state of the surface it was prepared from.
// Only the runs' pixels are kept, one after another in the order of the
// runs: a picture that is mostly transparent (the frame, the flashes, the
// glyph sheet, whose white is 93 percent of it) costs the caches and the
// page tables little more than what shows (scr1's mixed stretches hold
// 146,000 pixels for its 121,000 visible ones).
struct Prepared {
    int width = 0, height = 0;    // pixels
    std::vector<Uint32> pixels;   // the runs' pixels, run after run, in the screen's layout (A8R8G8B8 for alpha pictures)
    std::vector<Run> runs;        // every row's runs, row after row, left to right
    std::vector<Uint32> rowRuns;  // runs of row y are runs[rowRuns[y] .. rowRuns[y + 1])
    // The picture cut into bands of `bandWidth` columns, so that a blit of a
    // small part (one glyph of the font's sheet) finds its runs at once:
    int bandWidth = 32;             // pixels
    int bands = 0;                  // bands per row
    std::vector<Uint32> bandRuns;   // [y * bands + b]: first run of row y that ends right of band b's left edge
    std::vector<int> bandTop;       // [b]: first row with a visible pixel in band b (height if none)
    std::vector<int> bandBottom;    // [b]: last such row (-1 if none)
    // For pictures whose every visible pixel is copied as it is (the keyed
    // glyph sheet), each band's rows bandTop .. bandBottom also as whole
    // rows of bandWidth pixels, an invisible one as 0xFFFFFFFF (a visible
    // one's fourth byte is 0): a blit of one whole band then copies a row
    // under a mask, without walking runs whose lengths the processor cannot
    // predict. Empty when the picture is not such.
    std::vector<Uint32> masked;
    std::vector<size_t> maskedBand;  // [b]: index in `masked` of band b's row bandTop[b]
    Uint32 flags = 0;             // the surface's SDL_SRCCOLORKEY | SDL_SRCALPHA when prepared
    Uint32 colourKey = 0;         // its key then
    void* pixelMemory = nullptr;  // its pixel memory then
};

// The most pixels a prepared copy holds: the screen's. A larger picture is
// drawn by SDL from its own pixels rather than kept twice.
constexpr long long largestPrepared = (long long)screenSizedWidth * screenSizedHeight;

// The font blits from one sheet hundreds of times a frame, so the last
// picture found in the registry is remembered; preparing forgets it.
struct {
    const SDL_Surface* image = nullptr;
    const Prepared* prepared = nullptr;
} lastFound;

std::unordered_map<const SDL_Surface*, std::unique_ptr<Prepared>>& registry() {
    static std::unordered_map<const SDL_Surface*, std::unique_ptr<Prepared>> prepared;
    return prepared;
}

bool isScreenLayout(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

// Red, green and blue each fill one whole byte of the 24 low bits.
bool bytesAligned(const SDL_PixelFormat* f) {
    const Uint32 masks[3] = {f->Rmask, f->Gmask, f->Bmask};
    for (Uint32 m : masks)
        if (m != 0x0000FF && m != 0x00FF00 && m != 0xFF0000) return false;
    return (f->Rmask | f->Gmask | f->Bmask) == 0xFFFFFF;
}

// A raw picture value as the screen's 0xRRGGBB, with alpha (if any) on top.
Uint32 toScreenOrder(Uint32 raw, const SDL_PixelFormat* f) {
    return ((raw & f->Rmask) >> f->Rshift) << 16 | ((raw & f->Gmask) >> f->Gshift) << 8 |
           ((raw & f->Bmask) >> f->Bshift) | (raw & f->Amask);
}

Uint32 stateFlags(const SDL_Surface* s) { return s->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA); }

// SDL's blends of a picture pixel p with alpha a of 1-254 over a screen
// pixel s (p already in the screen's channel order). SDL picks a different
// routine by the picture's channel order, and the two round differently.
// Same order as the screen: each of the four bytes, the fourth taking 255 as
// its picture value, becomes (p * a >> 8) + (s * (255 - a) >> 8).
inline Uint32 blendSameOrder(Uint32 p, Uint32 s) {
    const Uint32 a = p >> 24;
    const Uint32 rest = 255 - a;
    Uint32 out = ((255 * a >> 8) + ((s >> 24) * rest >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((p >> shift) & 255) * a >> 8) + (((s >> shift) & 255) * rest >> 8)) << shift;
    return out;
}

// Another order (RGBA PNGs load as A, B, G, R from the top byte down): each
// colour byte becomes s + ((p - s) * a >> 8), the fourth a + (s * (255 - a) >> 8).
inline Uint32 blendOtherOrder(Uint32 p, Uint32 s) {
    const int a = int(p >> 24);
    Uint32 out = Uint32(a + (int(s >> 24) * (255 - a) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = int((p >> shift) & 255), under = int((s >> shift) & 255);
        out |= Uint32(under + (((from - under) * a) >> 8)) << shift;
    }
    return out;
}

// One pixel of a mixed stretch: alpha 0 leaves the screen, 255 copies.
inline Uint32 mixedOtherOrder(Uint32 p, Uint32 s) {
    const Uint32 a = p >> 24;
    return a == 0 ? s : a == 255 ? p : blendOtherOrder(p, s);
}

// mixedOtherOrder over n pixels, four at a time where SSE2 is there, the
// alphas 0 and 255 chosen by masks rather than branches. In 16-bit lanes,
// each pixel's bytes 0 and 2 in one pair of lanes and 1 and 3 in another:
// colour = (s * (256 - a) + p * a) >> 8, which is the same floor as
// s + ((p - s) * a >> 8), and the fourth byte = (s * (255 - a) + 256 * a) >> 8;
// no sum exceeds 65280, so nothing wraps.
inline void drawMixedOtherOrder(Uint32* onto, const Uint32* from, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i highBytes = _mm_set1_epi32(int(0xFF00FF00u));
    const __m128i colourBase = _mm_set1_epi16(256);
    const __m128i greenFourthBase = _mm_set1_epi32(0x00FF0100);  // 256 for green, 255 for the fourth byte
    const __m128i fourthWeight = _mm_set1_epi32(0x01000000);     // 256 for the fourth byte
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(onto + i));
        const __m128i a = _mm_srli_epi32(p, 24);             // (a, 0) per pixel
        const __m128i aa = _mm_or_si128(a, _mm_slli_epi32(a, 16));  // (a, a)
        // Bytes 0 and 2 (blue and red): both colour.
        const __m128i lowSum = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, lowBytes), _mm_sub_epi16(colourBase, aa)),
                                             _mm_mullo_epi16(_mm_and_si128(p, lowBytes), aa));
        // Bytes 1 and 3 (green and the fourth byte).
        const __m128i highSum =
            _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 8), _mm_sub_epi16(greenFourthBase, aa)),
                          _mm_mullo_epi16(_mm_srli_epi16(p, 8), _mm_or_si128(a, fourthWeight)));
        __m128i out = _mm_or_si128(_mm_srli_epi16(lowSum, 8), _mm_and_si128(highSum, highBytes));
        const __m128i copied = _mm_cmpeq_epi32(a, opaque);
        out = _mm_or_si128(_mm_and_si128(copied, p), _mm_andnot_si128(copied, out));
        const __m128i kept = _mm_cmpeq_epi32(a, zero);
        out = _mm_or_si128(_mm_and_si128(kept, s), _mm_andnot_si128(kept, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + i), out);
    }
#endif
    for (; i < n; ++i) onto[i] = mixedOtherOrder(from[i], onto[i]);
}

#ifdef MURKWEN_AVX2_BLEND
// drawMixedOtherOrder eight pixels at a time, the same arithmetic.
__attribute__((target("avx2"))) inline void drawMixedOtherOrderAvx2(Uint32* onto, const Uint32* from, int n) {
    int i = 0;
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
    const __m256i highBytes = _mm256_set1_epi32(int(0xFF00FF00u));
    const __m256i colourBase = _mm256_set1_epi16(256);
    const __m256i greenFourthBase = _mm256_set1_epi32(0x00FF0100);
    const __m256i fourthWeight = _mm256_set1_epi32(0x01000000);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(onto + i));
        const __m256i a = _mm256_srli_epi32(p, 24);
        const __m256i aa = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i lowSum =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, lowBytes), _mm256_sub_epi16(colourBase, aa)),
                             _mm256_mullo_epi16(_mm256_and_si256(p, lowBytes), aa));
        const __m256i highSum =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), _mm256_sub_epi16(greenFourthBase, aa)),
                             _mm256_mullo_epi16(_mm256_srli_epi16(p, 8), _mm256_or_si256(a, fourthWeight)));
        __m256i out = _mm256_or_si256(_mm256_srli_epi16(lowSum, 8), _mm256_and_si256(highSum, highBytes));
        out = _mm256_blendv_epi8(out, p, _mm256_cmpeq_epi32(a, opaque));
        out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(a, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(onto + i), out);
    }
    drawMixedOtherOrder(onto + i, from + i, n - i);
}

// Chosen once; tests may hold it to the baseline (see PreparedBlit.h).
bool useAvx2 = __builtin_cpu_supports("avx2");
#endif

// Copies n pixels. The glyph sheet's runs are a few pixels long, and a call
// of memcpy costs more than copying them: short runs are copied inline in
// blocks of four or two pixels, the last block overlapping the one before
// it where n is not a multiple (the overlap is written twice with the same
// value; picture and screen never share memory).
inline void copyPixels(Uint32* to, const Uint32* from, int n) {
    if (n > 32) {
        std::memcpy(to, from, size_t(n) * 4);
        return;
    }
    if (n >= 4) {
        for (int i = 0; i + 4 < n; i += 4) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 4, from + n - 4, 16);
    } else if (n >= 2) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 2, from + n - 2, 8);
    } else {
        std::memcpy(to, from, 4);
    }
}

// Copies n pixels (a multiple of 4) but for those that are 0xFFFFFFFF in
// `from`, which leave the screen as it is.
inline void copyUnderMask(Uint32* to, const Uint32* from, int n) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i keep = _mm_srai_epi32(p, 31);  // all ones where the screen stays
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_or_si128(_mm_and_si128(keep, s), _mm_andnot_si128(keep, p)));
    }
#endif
    for (; i < n; ++i)
        if (from[i] != 0xFFFFFFFF) to[i] = from[i];
}

// A row's pixels as the preparation sees them: in the screen's layout, and
// what happens to the screen under each (shows false: nothing).
struct RowPixel {
    Uint32 value;
    bool shows;
    RunKind how;
};

// Appends run [start, end) of `how` to the row's runs, its pixels from
// `row` (or, where `visible` leaves them out, alpha 0), cut where too long.
void addRun(const RowPixel* row, int start, int end, RunKind how, Prepared& out, int visibleFrom, int visibleTo) {
    for (int from = start; from < end; from += maxRunLength) {
        const int to = std::min(end, from + maxRunLength);
        out.runs.push_back({Uint32(out.pixels.size()), Uint16(from), Uint16(to - from), Uint16(how)});
        for (int x = from; x < to; ++x)
            out.pixels.push_back(x >= visibleFrom && x < visibleTo && row[x].shows ? row[x].value : 0);
    }
}

// The row's runs pixel for pixel: each run is one kind of visible pixel.
void addExactRuns(const RowPixel* row, int width, Prepared& out) {
    for (int x = 0; x < width;) {
        if (!row[x].shows) {
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width && row[end].shows && row[end].how == row[x].how) ++end;
        addRun(row, x, end, row[x].how, out, x, end);
        x = end;
    }
}

// The row's runs for a picture with its channels in another order: opaque
// runs of `copiedRun` pixels or more copied, everything else visible in
// mixed stretches that bridge gaps shorter than `mixedGap`, each widened to
// columns that are multiples of 4 (no wider than the picture). A widened
// stretch overlaps at most a copied run beside it, with alpha 0 there.
void addMixedRuns(const RowPixel* row, int width, Prepared& out) {
    const auto opaqueEnd = [&](int x) {
        while (x < width && row[x].shows && row[x].how == RunKind::copy) ++x;
        return x;
    };
    for (int x = 0; x < width;) {
        if (!row[x].shows) {
            ++x;
            continue;
        }
        if (row[x].how == RunKind::copy) {
            const int end = opaqueEnd(x);
            if (end - x >= copiedRun) {
                addRun(row, x, end, RunKind::copy, out, x, end);
                x = end;
                continue;
            }
        }
        const int start = x;
        int last = x;  // end of the stretch's visible pixels
        for (int at = x; at < width;) {
            if (!row[at].shows) {
                int gapEnd = at;
                while (gapEnd < width && !row[gapEnd].shows) ++gapEnd;
                if (gapEnd - at >= mixedGap || gapEnd == width) break;
                at = gapEnd;
            } else if (row[at].how == RunKind::copy) {
                const int end = opaqueEnd(at);
                if (end - at >= copiedRun) break;
                at = last = end;
            } else {
                last = ++at;
            }
        }
        addRun(row, start / stretchColumns * stretchColumns,
               std::min(width, (last + stretchColumns - 1) / stretchColumns * stretchColumns), RunKind::mixedOtherOrder,
               out, start, last);
        x = last;
    }
}

// Builds the pixels and runs; false when the picture is of a kind left to SDL.
bool build(SDL_Surface* picture, int bandWidth, Prepared& out) {
    const SDL_PixelFormat* f = picture->format;
    const Uint32 flags = stateFlags(picture);
    enum { alphaPicture, opaque24, keyed24 } kind;
    if (!bytesAligned(f)) return false;
    if (f->BytesPerPixel == 4 && f->Amask == 0xFF000000 && flags == SDL_SRCALPHA && f->alpha == 255)
        kind = alphaPicture;
    else if (f->BytesPerPixel == 3 && flags == 0)
        kind = opaque24;
    else if (f->BytesPerPixel == 3 && flags == SDL_SRCCOLORKEY)
        kind = keyed24;
    else
        return false;
    const RunKind blend = isScreenLayout(f) ? RunKind::blendSameOrder : RunKind::mixedOtherOrder;
    if (SDL_MUSTLOCK(picture) || picture->w > 65535 || bandWidth < 1 ||
        (long long)picture->w * picture->h > largestPrepared)
        return false;

    out.width = picture->w;
    out.height = picture->h;
    out.bandWidth = bandWidth;
    out.flags = flags;
    out.colourKey = f->colorkey;
    out.pixelMemory = picture->pixels;
    out.rowRuns.assign(1, 0);
    // Room for every pixel at once: a vector grown pixel by pixel moves to
    // fresh memory again and again, and the first touch of fresh memory is
    // most of what preparing costs at start-up (11 ms against 4.5 ms for a
    // 640 x 480 picture here). What a sparse picture leaves unused is never
    // touched, so it costs no memory.
    out.pixels.reserve(size_t(out.width) * out.height);
    out.rowRuns.reserve(size_t(out.height) + 1);
    std::vector<RowPixel> line(size_t(out.width));
    const bool mixed = kind == alphaPicture && blend == RunKind::mixedOtherOrder;
    for (int y = 0; y < out.height; ++y) {
        const Uint8* row = static_cast<const Uint8*>(picture->pixels) + size_t(y) * picture->pitch;
        for (int x = 0; x < out.width; ++x) {
            RowPixel& px = line[size_t(x)];
            px.shows = true;
            px.how = RunKind::copy;
            Uint32 raw;
            if (kind == alphaPicture) {
                std::memcpy(&raw, row + 4 * x, 4);
                const Uint32 a = raw >> 24;
                px.shows = a != 0;
                px.how = a == 255 ? RunKind::copy : blend;
            } else {
                // Three bytes, least significant first, as SDL reads them.
                raw = Uint32(row[3 * x]) | Uint32(row[3 * x + 1]) << 8 | Uint32(row[3 * x + 2]) << 16;
                if (kind == keyed24) px.shows = raw != out.colourKey;
                else px.how = RunKind::copyKeepTop;
            }
            px.value = toScreenOrder(raw, f);
        }
        if (mixed) addMixedRuns(line.data(), out.width, out);
        else addExactRuns(line.data(), out.width, out);
        out.rowRuns.push_back(Uint32(out.runs.size()));
    }

    out.bands = (out.width + bandWidth - 1) / bandWidth;
    out.bandRuns.resize(size_t(out.height) * out.bands);
    out.bandTop.assign(out.bands, out.height);
    out.bandBottom.assign(out.bands, -1);
    for (int y = 0; y < out.height; ++y) {
        Uint32 r = out.rowRuns[y];
        for (int b = 0; b < out.bands; ++b) {
            while (r < out.rowRuns[y + 1] && out.runs[r].start + out.runs[r].length <= b * bandWidth) ++r;
            out.bandRuns[size_t(y) * out.bands + b] = r;
            if (r < out.rowRuns[y + 1] && out.runs[r].start < (b + 1) * bandWidth) {
                out.bandTop[b] = std::min(out.bandTop[b], y);
                out.bandBottom[b] = y;
            }
        }
    }
    if (kind == keyed24 && bandWidth % 4 == 0) {
        out.maskedBand.resize(out.bands);
        for (int b = 0; b < out.bands; ++b) {
            out.maskedBand[b] = out.masked.size();
            for (int y = out.bandTop[b]; y <= out.bandBottom[b]; ++y) {
                const size_t rowStart = out.masked.size();
                out.masked.resize(rowStart + bandWidth, 0xFFFFFFFF);
                for (Uint32 r = out.rowRuns[y]; r < out.rowRuns[y + 1]; ++r) {
                    const Run& run = out.runs[r];
                    const int begin = std::max<int>(run.start, b * bandWidth);
                    const int end = std::min<int>(run.start + run.length, (b + 1) * bandWidth);
                    for (int x = begin; x < end; ++x)
                        out.masked[rowStart + size_t(x - b * bandWidth)] = out.pixels[run.pixel + Uint32(x - run.start)];
                }
            }
        }
    }
    return true;
}

// Where one blit lands once clipped: picture rows top..bottom onto screen
// rows top + rowShift.., picture columns sx..sxEnd - 1 onto screen columns
// sx + columnShift...
struct Placement {
    const Prepared* picture;
    int top, bottom;   // picture rows with something to draw, both included
    int rowShift;      // screen row minus picture row
    int sx, sxEnd;     // picture columns, sxEnd excluded
    int columnShift;   // screen column minus picture column
    int firstBand;     // band of column sx
    // When the blit covers exactly one whole band of a picture with masked
    // bands, row py of the band is masked[(py - maskedTop) * maskedWidth ..];
    // null otherwise.
    const Uint32* masked;
    int maskedTop;     // picture row of masked[0]
    int maskedWidth;   // pixels, a multiple of 4
};

// The screen rows covered by an SDL_Rect-less blit of part of the picture:
// false when nothing of it shows.
bool place(const Prepared& p, const SDL_Rect* source, const SDL_Surface* screen, int x, int y, Placement& out) {
    const BlitArea area = clipBlit(p.width, p.height, source, screen->clip_rect, x, y);
    const int sx = area.sx, sy = area.sy, dx = area.dx, dy = area.dy, w = area.w, h = area.h;
    if (w <= 0 || h <= 0) return false;

    // Only the rows where the bands under columns sx .. sxEnd - 1 show
    // anything are visited.
    out.picture = &p;
    out.sx = sx;
    out.sxEnd = sx + w;
    out.columnShift = dx - sx;
    out.rowShift = dy - sy;
    out.firstBand = sx / p.bandWidth;
    const int lastBand = (out.sxEnd - 1) / p.bandWidth;
    int top = sy + h, bottom = sy - 1;
    for (int b = out.firstBand; b <= lastBand; ++b) {
        top = std::min(top, p.bandTop[b]);
        bottom = std::max(bottom, p.bandBottom[b]);
    }
    out.top = std::max(top, sy);
    out.bottom = std::min(bottom, sy + h - 1);
    if (out.top > out.bottom) return false;
    const int bandLeft = out.firstBand * p.bandWidth;
    const bool wholeBand = sx == bandLeft && w == p.bandWidth && bandLeft + w <= p.width;
    out.masked = !p.masked.empty() && wholeBand ? p.masked.data() + p.maskedBand[out.firstBand] : nullptr;
    out.maskedTop = p.bandTop[out.firstBand];
    out.maskedWidth = p.bandWidth;
    return true;
}

// Draws picture columns begin .. end - 1 of a run onto the screen row
// `onto`, both indexed by picture column.
inline void drawRun(RunKind kind, Uint32* onto, const Uint32* from, int begin, int end) {
    switch (kind) {
        case RunKind::copy:
            copyPixels(onto + begin, from + begin, end - begin);
            break;
        case RunKind::copyKeepTop:
            for (int i = begin; i < end; ++i) onto[i] = (onto[i] & 0xFF000000) | from[i];
            break;
        case RunKind::blendSameOrder:
            for (int i = begin; i < end; ++i) onto[i] = blendSameOrder(from[i], onto[i]);
            break;
        case RunKind::mixedOtherOrder:
            drawMixedOtherOrder(onto + begin, from + begin, end - begin);
            break;
    }
}

// The runs of picture row py that may meet the placement's columns are
// runs[first .. last) of its picture; some of them may end left of sx.
inline const Run* firstRun(const Placement& at, int py) {
    const Prepared& p = *at.picture;
    return p.runs.data() + p.bandRuns[size_t(py) * p.bands + at.firstBand];
}
inline const Run* endRun(const Placement& at, int py) { return at.picture->runs.data() + at.picture->rowRuns[py + 1]; }

// The part of a run that the placement covers: picture columns begin ..
// end - 1 (none when begin >= end), picture column i's pixel at from[i].
struct Covered {
    int begin, end;
    const Uint32* from;
};
inline Covered cover(const Placement& at, const Run& run) {
    return {std::max<int>(run.start, at.sx), std::min<int>(run.start + run.length, at.sxEnd),
            at.picture->pixels.data() + run.pixel - run.start};
}

// Draws picture row py of the placement onto its screen row.
inline void drawRow(const Placement& at, int py, Uint32* screenRow) {
    if (at.masked) {
        copyUnderMask(screenRow + at.columnShift + at.sx, at.masked + size_t(py - at.maskedTop) * at.maskedWidth,
                      at.maskedWidth);
        return;
    }
    Uint32* const onto = screenRow + at.columnShift;
    for (const Run *run = firstRun(at, py), *end = endRun(at, py); run != end && run->start < at.sxEnd; ++run) {
        const Covered c = cover(at, *run);
        if (c.begin < c.end) drawRun(run->kind(), onto, c.from, c.begin, c.end);
    }
}

Uint32* screenRow(SDL_Surface* screen, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + size_t(y) * screen->pitch);
}

#ifdef MURKWEN_AVX2_BLEND
// drawRow for screen rows first .. last, compiled for AVX2 as a whole so
// that the blends are inlined into the walk over the runs.
__attribute__((target("avx2"))) void drawRowsAvx2(const Placement& at, int first, int last, SDL_Surface* screen) {
    for (int y = first; y <= last; ++y) {
        const int py = y - at.rowShift;
        if (at.masked) {
            drawRow(at, py, screenRow(screen, y));
            continue;
        }
        Uint32* const onto = screenRow(screen, y) + at.columnShift;
        for (const Run *run = firstRun(at, py), *end = endRun(at, py); run != end && run->start < at.sxEnd; ++run) {
            const Covered c = cover(at, *run);
            if (c.begin >= c.end) continue;
            if (run->kind() == RunKind::mixedOtherOrder)
                drawMixedOtherOrderAvx2(onto + c.begin, c.from + c.begin, c.end - c.begin);
            else
                drawRun(run->kind(), onto, c.from, c.begin, c.end);
        }
    }
}
#endif

// Draws the placement's screen rows first .. last (both included).
void drawPlacementRows(const Placement& at, int first, int last, SDL_Surface* screen) {
#ifdef MURKWEN_AVX2_BLEND
    if (useAvx2) return drawRowsAvx2(at, first, last, screen);
#endif
    for (int y = first; y <= last; ++y) drawRow(at, y - at.rowShift, screenRow(screen, y));
}

// The preparation of the image, if it still describes it; null otherwise.
const Prepared* preparedOf(SDL_Surface* image) {
    if (image != lastFound.image) {
        auto& all = registry();
        const auto found = all.find(image);
        if (found == all.end()) return nullptr;
        lastFound = {image, found->second.get()};
    }
    const Prepared& p = *lastFound.prepared;
    if (stateFlags(image) != p.flags || image->format->colorkey != p.colourKey || image->pixels != p.pixelMemory ||
        (p.flags & SDL_SRCALPHA && image->format->alpha != 255))
        return nullptr;
    return &p;
}

// A screen ours to draw on: 32-bit X8R8G8B8 in memory that needs no lock.
bool drawableScreen(const SDL_Surface* screen) {
    return isScreenLayout(screen->format) && screen->format->Amask == 0 && !SDL_MUSTLOCK(screen);
}

}  // namespace

bool preparedBlitWidestVectors(bool allowed) {
#ifdef MURKWEN_AVX2_BLEND
    useAvx2 = allowed && __builtin_cpu_supports("avx2");
    return useAvx2;
#else
    (void)allowed;
    return false;
#endif
}

bool preparePicture(SDL_Surface* picture, int bandWidth) {
    if (!picture) return true;
    auto& all = registry();
    lastFound = {nullptr, nullptr};
    try {
        auto prepared = std::make_unique<Prepared>();
        if (!build(picture, bandWidth, *prepared)) {
            all.erase(picture);
            return true;
        }
        const auto found = all.find(picture);
        if (found != all.end()) {
            found->second = std::move(prepared);
        } else {
            all.emplace(picture, std::move(prepared));
            ++picture->refcount;  // keeps the address ours
        }
    } catch (const std::bad_alloc&) {
        all.erase(picture);
        return false;
    }
    return true;
}

bool preparedBlit(SDL_Surface* image, const SDL_Rect* source, SDL_Surface* screen, Sint16 x, Sint16 y) {
    const Prepared* p = preparedOf(image);
    if (!p || !drawableScreen(screen) || screen == image) return false;
    Placement at;
    if (!place(*p, source, screen, x, y, at)) return true;
    drawPlacementRows(at, at.top + at.rowShift, at.bottom + at.rowShift, screen);
    return true;
}

bool preparedComposeRows(SDL_Surface* screen, const Uint32* rowValues, SDL_Surface* image,
                         const PreparedRegion* regions, size_t count) {
    if (!drawableScreen(screen) || screen == image) return false;
    const Prepared* p = nullptr;
    if (image && count > 0 && !(p = preparedOf(image))) return false;

    // Scratch kept from frame to frame, so a frame allocates nothing.
    static std::vector<Placement> placed;  // the regions that show, in the caller's order
    static std::vector<int> byTop;         // indices into `placed`, by first screen row
    static std::vector<int> active;        // indices of the placements on the current band of rows, ascending
    placed.clear();
    for (size_t i = 0; p && i < count; ++i) {
        const PreparedRegion& r = regions[i];
        SDL_Rect source;  // narrowed as blitRegion narrows
        source.x = Sint16(r.sx);
        source.y = Sint16(r.sy);
        source.w = Uint16(r.w);
        source.h = Uint16(r.h);
        Placement at;
        if (place(*p, &source, screen, Sint16(r.x), Sint16(r.y), at)) placed.push_back(at);
    }
    byTop.resize(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) byTop[i] = int(i);
    const auto higher = [](int a, int b) {
        return placed[a].top + placed[a].rowShift < placed[b].top + placed[b].rowShift;
    };
    if (!std::is_sorted(byTop.begin(), byTop.end(), higher)) std::stable_sort(byTop.begin(), byTop.end(), higher);
    active.clear();

    // Rows are set by copying a row of their value, which the C library
    // copies with the widest stores the machine has; the row is made anew
    // only when the value changes.
    static std::vector<Uint32> valueRow;
    const SDL_Rect& clip = screen->clip_rect;
    valueRow.resize(size_t(std::max<int>(clip.w, 0)));
    bool valueRowMade = false;

    // A few rows at a time, few enough to stay in the first-level cache: the
    // rows' values, then every placement over them in the caller's order,
    // each over all of its rows there. Each pixel sees the same steps in
    // the same order as with the fill and the blits one after another.
    constexpr int bandRows = 8;  // 8 rows of 640 pixels: 20 KB
    const int clipBottom = clip.y + clip.h;
    size_t next = 0;  // next entry of byTop to start
    for (int bandTop = clip.y; bandTop < clipBottom; bandTop += bandRows) {
        const int bandEnd = std::min(bandTop + bandRows, clipBottom);  // excluded
        for (int y = bandTop; y < bandEnd; ++y) {
            if (!valueRowMade || valueRow.front() != rowValues[y]) {
                std::fill(valueRow.begin(), valueRow.end(), rowValues[y]);
                valueRowMade = true;
            }
            std::memcpy(screenRow(screen, y) + clip.x, valueRow.data(), valueRow.size() * sizeof(Uint32));
        }
        bool added = false;
        for (; next < byTop.size() && placed[byTop[next]].top + placed[byTop[next]].rowShift < bandEnd; ++next) {
            active.push_back(byTop[next]);
            added = true;
        }
        if (added) std::sort(active.begin(), active.end());
        size_t kept = 0;
        for (int i : active) {
            const Placement& at = placed[i];
            const int from = std::max(bandTop, at.top + at.rowShift);
            const int to = std::min(bandEnd - 1, at.bottom + at.rowShift);
            drawPlacementRows(at, from, to, screen);
            if (at.bottom + at.rowShift >= bandEnd) active[kept++] = i;  // reaches the next band
        }
        active.resize(kept);
    }
    return true;
}
