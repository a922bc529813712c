/*
 * Measures, frame by frame, how often large parts of the picture swing in luminance or saturated
 * red within the last second, and how much of it regular stripes cover. addFrame() first runs
 * measureCells(), which feeds each pixel's Swing and sums the transitions per cell; a sliding
 * window per area then adds them up over time, and patternShare() reads the luminance that same
 * pass stored. Swings and windows carry over between calls, so frames must come in order and
 * without gaps.
 */
#include "tools/render/FlashAnalysis.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace flash {
namespace {

// sRGB channel to linear light, 0..10000.
struct LinearTable {
    std::array<int, 256> linear;                   // 0..10000
    std::array<int, 256> r, g, b;                  // weighted for luminance
    // The three weights add up to 10000, so a luminance is three lookups and fits the 16 bits kept
    // per pixel. A channel of 128 gives 2159 in linear and 1544 in g.
    LinearTable() {
        for (int c = 0; c < 256; ++c) {
            const double s = c / 255.0;
            const double l = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
            linear[c] = int(std::lround(l * 10000));
            r[c] = int(std::lround(l * 2126));
            g[c] = int(std::lround(l * 7152));
            b[c] = int(std::lround(l * 722));
        }
    }
};
const LinearTable table;

// A run of regular alternations needs this many transitions: five light-dark pairs.
constexpr int patternTransitions = 10;
// Alternations further apart than this (pixels) are not a pattern but separate shapes.
constexpr int patternMaxGap = 40;

// Transitions along one strip, positions in pixels; marks the cells of
// every regular run of at least patternTransitions of them.
template <typename Mark>
void findPatterns(const std::vector<int>& values, Mark mark) {
    Swing swing;
    std::vector<int> at;  // positions of the transitions of the current run
    const auto close = [&] {
        if (int(at.size()) >= patternTransitions) mark(at.front(), at.back());
        at.clear();
    };
    for (int p = 0; p < int(values.size()); ++p) {
        if (!swing.next(values[p], luminanceStep, darkLimit)) continue;
        if (!at.empty()) {
            const int gap = p - at.back();
            bool regular = gap <= patternMaxGap;
            // Light stripes are compared with light ones, dark with dark:
            // this stripe's width with that of the stripe before the last.
            if (at.size() >= 3) {
                // gap is the stripe that ends at p, twoBack the one two before it. A twoBack of 8
                // allows gaps from 4 to 12; one of 3 allows 1 to 5, as the tolerance never drops
                // below 2 pixels.
                const int twoBack = at[at.size() - 2] - at[at.size() - 3];
                if (std::abs(gap - twoBack) > std::max(2, twoBack / 2)) regular = false;
            }
            if (!regular) {
                // This transition also bounds the stripe just measured, so it opens the new run;
                // it is saved first because close() empties the list.
                const int last = at.back();
                close();
                at.push_back(last);
            }
        }
        at.push_back(p);
    }
    close();
}

}  // namespace

int luminanceOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return table.r[r] + table.g[g] + table.b[b]; }

// The share test needs no division: R >= 0.8 (R + G + B) is the same as R >= 4 (G + B). Pure red
// gives 10000 x 16 / 5 = 32000.
int redOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int R = table.linear[r], G = table.linear[g], B = table.linear[b];
    // R / (R + G + B) >= 0.8, with R > 0.
    if (R == 0 || R < 4 * (G + B)) return 0;
    return (R - G - B) * 16 / 5;  // (R - G - B) x 320 in hundredths
}

// Reports a transition once the value is a full step away from the latest extreme and the darker
// end of the move lies below `dark`. Slow changes add up: with a step of 1000 and `dark` at 8000,
// the values 5000, 4400, 3900 report one at 3900. A negative hi means no value yet; while dir is
// 0, both directions are watched.
bool Swing::next(int value, int step, int dark) {
    if (hi < 0) {
        hi = lo = value;
        return false;
    }
    if (dir >= 0) {
        hi = std::max(hi, value);
        if (hi - value >= step && value < dark) {
            dir = -1;
            lo = value;
            return true;
        }
    }
    if (dir <= 0) {
        lo = std::min(lo, value);
        if (value - lo >= step && lo < dark) {
            dir = 1;
            hi = value;
            return true;
        }
    }
    return false;
}

// Keeps the sum of the last ring.size() frames by swapping the oldest count for the new one: with
// 60 slots, frame 75 overwrites what frame 15 left in slot 15. A skipped frame would leave a stale
// count in the total.
int FlashAnalysis::Window::add(long long frame, int transitions) {
    const size_t slot = size_t(frame % (long long)ring.size());
    total += transitions - ring[slot];
    ring[slot] = std::uint8_t(transitions);
    return total;
}

FlashAnalysis::FlashAnalysis(int w, int h, int framesPerSecond)
    : width(w), height(h), fps(framesPerSecond), cellsX(w / cellSize), cellsY(h / cellSize) {
    const size_t pixels = size_t(w) * h;
    pixelLuminance.resize(pixels);
    pixelRed.resize(pixels);
    luminance.resize(pixels);
    // The extra row and column stay zero, so areas at the top or left edge need no special case.
    const size_t integral = size_t(cellsX + 1) * (cellsY + 1);
    sumChanged.assign(integral, 0);
    sumRedChanged.assign(integral, 0);
    patterned.assign(size_t(cellsX) * cellsY, 0);

    const auto makeArea = [&](int x0, int y0, int x1, int y1) {
        Area a{x0, y0, x1, y1, {}, {}};
        a.general.ring.assign(size_t(fps), 0);
        a.red.ring.assign(size_t(fps), 0);
        return a;
    };
    // Fields overlap, one at every cell position where a whole field fits: 40 cells across and
    // fields of 20 make 21 positions. A smaller picture shrinks the field to its own size.
    const int fx = std::min(fieldWidth, w) / cellSize, fy = std::min(fieldHeight, h) / cellSize;
    for (int y = 0; y + fy <= cellsY; ++y)
        for (int x = 0; x + fx <= cellsX; ++x) fields.push_back(makeArea(x, y, x + fx, y + fy));
    screen = makeArea(0, 0, cellsX, cellsY);
}

void FlashAnalysis::measureCells(const std::uint32_t* pixels, int pitch) {
    // Per cell sums, written into the integral images' interior, then summed up.
    std::fill(sumChanged.begin(), sumChanged.end(), 0);
    std::fill(sumRedChanged.begin(), sumRedChanged.end(), 0);
    const int stride = cellsX + 1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + size_t(y) * pitch;
        const size_t base = size_t(y) * width;
        const size_t cellRow = size_t(y / cellSize + 1) * stride + 1;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint8_t r = std::uint8_t(p >> 16), g = std::uint8_t(p >> 8), b = std::uint8_t(p);
            const int l = luminanceOf(r, g, b);
            const int red = redOf(r, g, b);
            luminance[base + x] = std::uint16_t(l);
            const size_t cell = cellRow + size_t(x / cellSize);
            sumChanged[cell] += pixelLuminance[base + x].next(l, luminanceStep, darkLimit);
            Swing& redSwing = pixelRed[base + x];
            // While both red and hi are 0, next() would change nothing, so the call is skipped.
            // INT_MAX lifts the darkness condition, which is for luminance.
            if (red != 0 || redSwing.hi != 0) sumRedChanged[cell] += redSwing.next(red, redStep, INT_MAX);
        }
    }
    // Summed in place, so the order matters: the entries above and to the left must be finished,
    // and the corner they share is taken off once.
    for (auto* image : {&sumChanged, &sumRedChanged}) {
        std::vector<std::int64_t>& s = *image;
        for (int y = 1; y <= cellsY; ++y)
            for (int x = 1; x <= cellsX; ++x)
                s[size_t(y) * stride + x] +=
                    s[size_t(y - 1) * stride + x] + s[size_t(y) * stride + x - 1] - s[size_t(y - 1) * stride + x - 1];
    }
}

// Needs the luminance measureCells() stored for this frame. Each strip, one cell wide, is averaged
// across its width; a cell marked in both directions counts once.
double FlashAnalysis::patternShare() {
    std::fill(patterned.begin(), patterned.end(), 0);
    std::vector<int> values;
    // Down each strip of columns: horizontal stripes.
    values.resize(size_t(height));
    for (int cx = 0; cx < cellsX; ++cx) {
        for (int y = 0; y < height; ++y) {
            int sum = 0;
            for (int k = 0; k < cellSize; ++k) sum += luminance[size_t(y) * width + cx * cellSize + k];
            values[size_t(y)] = sum / cellSize;
        }
        findPatterns(values, [&](int from, int to) {
            for (int cy = from / cellSize; cy <= to / cellSize && cy < cellsY; ++cy) patterned[size_t(cy) * cellsX + cx] = 1;
        });
    }
    // Along each strip of rows: vertical stripes.
    values.resize(size_t(width));
    for (int cy = 0; cy < cellsY; ++cy) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = 0; k < cellSize; ++k) sum += luminance[size_t(cy * cellSize + k) * width + x];
            values[size_t(x)] = sum / cellSize;
        }
        findPatterns(values, [&](int from, int to) {
            for (int cx = from / cellSize; cx <= to / cellSize && cx < cellsX; ++cx) patterned[size_t(cy) * cellsX + cx] = 1;
        });
    }
    long long count = 0;
    for (std::uint8_t p : patterned) count += p;
    return double(count) / double(patterned.size());
}

FrameMeasure FlashAnalysis::addFrame(const std::uint32_t* pixels, int pitch, int demoTime) {
    measureCells(pixels, pitch);
    const long long frame = frames++;
    const int stride = cellsX + 1;
    const auto sum = [&](const std::vector<std::int64_t>& s, const Area& a) {
        return s[size_t(a.y1) * stride + a.x1] - s[size_t(a.y0) * stride + a.x1] - s[size_t(a.y1) * stride + a.x0] +
               s[size_t(a.y0) * stride + a.x0];
    };
    const auto measure = [&](Area& a, int& general, int& red) {
        const std::int64_t area = std::int64_t(a.x1 - a.x0) * (a.y1 - a.y0) * cellSize * cellSize;
        // More than a quarter of the area's pixels must change in this frame: of 1000, 250 are too
        // few and 251 enough. Lighter and darker count alike.
        const bool changed = sum(sumChanged, a) * 4 > area;
        const bool redChanged = sum(sumRedChanged, a) * 4 > area;
        general = std::max(general, a.general.add(frame, changed));
        red = std::max(red, a.red.add(frame, redChanged));
    };
    FrameMeasure m{frame, demoTime, 0, 0, 0, 0, 0.0};
    for (Area& a : fields) measure(a, m.generalField, m.redField);
    measure(screen, m.generalScreen, m.redScreen);
    // The whole screen counts as a field too, so a field figure is never below the screen's.
    m.generalField = std::max(m.generalField, m.generalScreen);
    m.redField = std::max(m.redField, m.redScreen);
    m.patternShare = patternShare();
    return m;
}

}  // namespace flash
