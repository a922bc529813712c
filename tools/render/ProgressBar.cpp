/*
 * Redraws one terminal line in place by starting it with a carriage return, with the pace averaged
 * since construction.
 */
#include "tools/render/ProgressBar.h"

#include <string>

ProgressBar::ProgressBar(long long t, bool on, std::FILE* o)
    : total(t), enabled(on), out(o), started(std::chrono::steady_clock::now()), lastDrawn(started) {}

void ProgressBar::update(long long done) {
    if (!enabled) return;
    const auto now = std::chrono::steady_clock::now();
    // `lastDrawn` starts at the construction time, so a run shorter than 250 ms shows only the
    // final bar.
    if (now - lastDrawn < std::chrono::milliseconds(250)) return;
    lastDrawn = now;
    draw(done);
}

void ProgressBar::finish(long long done) {
    if (!enabled) return;
    draw(done);
    std::fputc('\n', out);
    std::fflush(out);
}

void ProgressBar::draw(long long done) {
    constexpr int width = 30;  // characters of the bar itself
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    // Rounded to the nearest second: 100 frames left at 8 a second is 12.5 s, shown as 0:13.
    const long long left = rate > 0 ? (long long)((total - done) / rate + 0.5) : 0;
    // 45 of 100 frames fill 13 of the 30 characters; a total of 0 shows a full bar.
    const int filled = total > 0 ? int(width * done / total) : width;
    std::string bar(size_t(filled), '#');
    bar.resize(width, '.');
    std::fprintf(out, "\r[%s] %lld/%lld frames  %.1f fps  %lld:%02lld left ", bar.c_str(), done, total, rate,
                 left / 60, left % 60);
    std::fflush(out);
}
