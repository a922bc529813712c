/*
 * Builds the metadata text in one string: a header with the title, an optional chapter for the
 * warning card, then the scenes in script order, each cut to the captured range and moved to its
 * place in the video.
 */
#include "tools/render/ChapterFile.h"

#include "show/Script.h"
#include "tools/render/WarningCard.h"

#include <algorithm>

namespace {

// A value as the metadata format wants it: '=', ';', '#', '\' and line
// breaks escaped with a backslash.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '=' || c == ';' || c == '#' || c == '\\' || c == '\n') out += '\\';
        out += c;
    }
    return out;
}

void addChapter(std::string& out, int fps, long long start, long long end, const std::string& title) {
    out += "[CHAPTER]\nTIMEBASE=1/" + std::to_string(fps) + "\nSTART=" + std::to_string(start) +
           "\nEND=" + std::to_string(end) + "\ntitle=" + escaped(title) + "\n";
}

}  // namespace

std::string chapterMetadata(const FrameSchedule& schedule, long long firstFrame, long long endFrame,
                            long long cardFrames, bool gentle) {
    std::string out = ";FFMETADATA1\ntitle=";
    out += gentle ? "Murkwen (gentle)" : "Murkwen";
    out += "\n";
    if (cardFrames > 0) addChapter(out, schedule.fps, 0, cardFrames, warning_card::title);
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        // Clipped to the range, then counted from its first frame and pushed back by the card:
        // with firstFrame 100 and cardFrames 50, a scene over frames 40 to 160 becomes the chapter
        // from 50 to 110.
        const long long start = std::max(firstFrame, schedule.firstAtOrAfter(script::startOf(scene)));
        const long long end = scene == script::sceneCount
                                  ? endFrame
                                  : std::min(endFrame, schedule.firstAtOrAfter(script::endOf(scene)));
        // A scene wholly outside the range ends up with its start at or past its end.
        if (start >= end) continue;
        addChapter(out, schedule.fps, start - firstFrame + cardFrames, end - firstFrame + cardFrames,
                   std::to_string(scene) + ". " + script::scenes[scene - 1].title);
    }
    return out;
}
