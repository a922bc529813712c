// The warning's words are one table: the web page's prompt says the same
// sentence as the native card.
#include "show/WarningWords.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(WarningWords, ThePageSaysTheCardsSentence) {
    std::ifstream file(buildpaths::pageFile);
    ASSERT_TRUE(file) << buildpaths::pageFile;
    std::stringstream page;
    page << file.rdbuf();
    const std::string text = page.str();
    const size_t at = text.find("<p id=\"warning\">");
    ASSERT_NE(at, std::string::npos) << "no #warning paragraph in the page";
    const std::string paragraph = text.substr(at, text.find("</p>", at) - at);
    // The page puts "Warning: " before it, so its first letter is small there.
    std::string sentence = warning::flashing;
    sentence[0] = char(std::tolower(sentence[0]));
    EXPECT_NE(paragraph.find("Warning: " + sentence), std::string::npos) << paragraph;
}

}  // namespace
