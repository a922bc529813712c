// The chapters a capture hands to ffmpeg: the script's scenes cut to the
// range, counted in frames of the output, after the warning card if any.
#include "tools/render/ChapterFile.h"

#include "show/Script.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct Chapter {
    long long start, end;  // frames of the output
    std::string title;
    bool operator==(const Chapter& o) const { return start == o.start && end == o.end && title == o.title; }
};

std::ostream& operator<<(std::ostream& out, const Chapter& c) {
    return out << "[" << c.start << ", " << c.end << ") " << c.title;
}

// The chapters of a metadata file; every one must count in 1/fps.
std::vector<Chapter> chaptersOf(const std::string& text, int fps) {
    std::vector<Chapter> out;
    const std::regex chapter("\\[CHAPTER\\]\nTIMEBASE=1/(\\d+)\nSTART=(\\d+)\nEND=(\\d+)\ntitle=([^\n]*)\n");
    for (std::sregex_iterator it(text.begin(), text.end(), chapter), end; it != end; ++it) {
        EXPECT_EQ(std::stoi((*it)[1]), fps);
        out.push_back({std::stoll((*it)[2]), std::stoll((*it)[3]), (*it)[4]});
    }
    return out;
}

TEST(ChapterFile, WholeShowAfterTheCardHasEveryScene) {
    const FrameSchedule at60{60};
    const long long end = at60.firstAtOrAfter(script::showEnd);
    const std::string text = chapterMetadata(at60, 0, end, 240, false);
    EXPECT_EQ(text.rfind(";FFMETADATA1\ntitle=Murkwen\n", 0), 0u) << text;
    const std::vector<Chapter> chapters = chaptersOf(text, 60);
    ASSERT_EQ(chapters.size(), size_t(script::sceneCount + 1)) << text;
    EXPECT_EQ(chapters[0], (Chapter{0, 240, "Warning: flashing images"}));
    EXPECT_EQ(chapters[1], (Chapter{240, 240 + 690, "1. eyes in the dark"}));  // 11.5 s
    for (size_t i = 1; i + 1 < chapters.size(); ++i) EXPECT_EQ(chapters[i].end, chapters[i + 1].start);
    EXPECT_EQ(chapters.back(), (Chapter{240 + at60.firstAtOrAfter(182500), 240 + end, "15. light beams alone"}));
}

// A range that starts and ends inside scenes, at a rate where scene bounds
// fall between frames: the first frame at or after a bound opens the scene,
// as the frames themselves change scene. Without a card; the gentle title.
TEST(ChapterFile, PartOfTheShowStartsAtItsFirstFrame) {
    const FrameSchedule at7{7};
    const long long first = at7.firstAtOrAfter(12000), end = at7.firstAtOrAfter(30000);
    const std::string text = chapterMetadata(at7, first, end, 0, true);
    EXPECT_NE(text.find("\ntitle=Murkwen (gentle)\n"), std::string::npos) << text;
    const long long castle = at7.firstAtOrAfter(14500) - first, hover = at7.firstAtOrAfter(29500) - first;
    EXPECT_EQ(chaptersOf(text, 7), (std::vector<Chapter>{{0, castle, "2. castle fades in"},
                                                         {castle, hover, "3. castle, hovering bat"},
                                                         {hover, end - first, "4. title page"}}));
}

}  // namespace
