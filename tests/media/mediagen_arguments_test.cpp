// The media generator's command line: every form it takes, in any order of
// options and paths, and the misuses that must give the usage (status 2)
// instead of a run that does something else.
#include "Arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mediagen::Request;

// One command line and what parsing it must yield. In a row with `valid` false only `args` and
// `valid` are looked at; the later fields are placeholders.
struct ArgumentsCase {
    std::vector<std::string> args;  // after the program's name
    bool valid;
    Request::Mode mode;
    // Letters stand in the fixed order p, m, i, c, where "c" is the card; a plain "out" gives
    // "pm".
    const char* parts;  // "p", "m", "i": the media run's parts
    std::vector<std::string> operands;
    // Compared in every valid row, so it must stay empty unless the row uses --analyse-music.
    std::string track;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case; the quotes
// show where each argument begins and ends.
void PrintTo(const ArgumentsCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << "'" << a << "' ";
}

// Takes the arguments by value because argv needs writable strings: the case table stays
// untouched.
bool parse(std::vector<std::string> args, Request& request) {
    // The name goes in before any pointer is taken, since inserting can move the strings and leave
    // earlier pointers dangling.
    args.insert(args.begin(), "murkwen-mediagen");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // As in main, argv ends with a null that argc doesn't count: {"out"} gives argc 2 and three
    // pointers.
    argv.push_back(nullptr);
    return mediagen::parseArguments(int(args.size()), argv.data(), request);
}

class MediagenArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(MediagenArguments, GiveTheirRunOrTheUsage) {
    const ArgumentsCase& c = GetParam();
    Request request;
    // ASSERT rather than EXPECT, so a wrong verdict ends the case before the request's fields are
    // read.
    ASSERT_EQ(parse(c.args, request), c.valid);
    if (!c.valid) return;
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.operands, c.operands);
    EXPECT_EQ(request.track, c.track);
    const std::string parts = std::string(request.pictures ? "p" : "") + (request.music ? "m" : "") +
                              (request.icons ? "i" : "") + (request.card ? "c" : "");
    // Rows of the other modes leave `parts` empty, and their part flags go unchecked.
    if (c.mode == Request::Mode::media) {
        EXPECT_EQ(parts, c.parts);
    }
}

using M = Request::Mode;
// Each row becomes a test of its own, so one failing form doesn't hide the others.
INSTANTIATE_TEST_SUITE_P(
    Forms, MediagenArguments,
    ::testing::Values(
        ArgumentsCase{{"out"}, true, M::media, "pm", {"out"}, ""},
        ArgumentsCase{{"out", "--only", "pictures"}, true, M::media, "p", {"out"}, ""},
        ArgumentsCase{{"--only", "music", "out"}, true, M::media, "m", {"out"}, ""},
        ArgumentsCase{{"out", "--only=icons"}, true, M::media, "i", {"out"}, ""},
        ArgumentsCase{{"out", "--only", "card"}, true, M::media, "c", {"out"}, ""},
        ArgumentsCase{{"--contact-sheet", "Media", "sheet.png"}, true, M::contactSheet, "", {"Media", "sheet.png"}, ""},
        ArgumentsCase{{"--analyse-music", "track.ogg"}, true, M::analyseMusic, "", {}, "track.ogg"},
        ArgumentsCase{{"--", "out"}, true, M::media, "pm", {"out"}, ""},
        // Misuse.
        ArgumentsCase{{}, false, M::media, "", {}, ""},
        ArgumentsCase{{"out", "--only", "sounds"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"out", "--only"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"out", "--only", "music", "--only", "pictures"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"out", "other"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"-"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"out", "--verbose"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"-x", "out"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"--contact-sheet", "Media"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"--contact-sheet", "Media", "sheet.png", "--only", "music"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"--analyse-music"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"--analyse-music", "track.ogg", "out"}, false, M::media, "", {}, ""},
        ArgumentsCase{{"--analyse-music", "a.ogg", "--contact-sheet", "M", "s.png"}, false, M::media, "", {}, ""}));

}  // namespace
