/*
 * Feeds argument lists to parseRenderOptions and checks either the options it fills in or the
 * error line it returns. A helper turns a list of strings into the argc and argv form the parser
 * takes. An empty return means success, so the accepting tests assert that before they look at the
 * fields. Refused command lines sit in one table, run through a single parameterised test that
 * looks for a telling piece of the message.
 */
#include "tools/render/RenderOptions.h"

#include "show/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the parser's error line, empty on success. The program name goes in front because
// argument parsing starts at index 1; without it the first option would be skipped.
std::string parse(std::vector<std::string> args, RenderOptions& options) {
    args.insert(args.begin(), "murkwen-render");
    std::vector<const char*> argv;
    // These pointers borrow from args, so the list must not change once this loop starts. It is
    // the function's own copy and outlives the call.
    for (const auto& a : args) argv.push_back(a.c_str());
    return parseRenderOptions(int(argv.size()), argv.data(), options);
}

TEST(RenderOptions, DefaultsCoverTheWholeShowAtSixtyFps) {
    RenderOptions o;
    ASSERT_EQ(parse({"--y4m", "out.y4m"}, o), "");
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.fromMs, 0);
    EXPECT_EQ(o.toMs, script::showEnd);  // the music and the closing tail
    EXPECT_EQ(o.every, 1);
    EXPECT_EQ(o.scale, 1);
    EXPECT_FALSE(o.chroma444);
    EXPECT_FALSE(o.warningCard);
    EXPECT_EQ(o.y4mPath, "out.y4m");
}

TEST(RenderOptions, ReadsEveryValue) {
    RenderOptions o;
    // The numbers differ from the defaults tested above, so an ignored option shows up. The mix
    // must also pass the cross-checks: --every needs --frames, and --scale and --chroma need
    // --y4m.
    ASSERT_EQ(parse({"--fps", "48", "--from", "1500", "--to", "2500", "--seed", "4294967295", "--frames", "shots",
                     "--every", "3", "--wav", "a.wav", "--contact-sheet", "s.png", "--media", "M", "--quiet",
                     "--flash-report", "--gentle", "--y4m", "v.y4m", "--scale", "4", "--chroma", "444",
                     "--chapters", "c.txt", "--warning-card"},
                    o),
              "");
    EXPECT_EQ(o.fps, 48);
    EXPECT_EQ(o.fromMs, 1500);
    EXPECT_EQ(o.toMs, 2500);
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value, which a parse through a signed
    // 32-bit integer would lose.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.framesFolder, "shots");
    EXPECT_EQ(o.every, 3);
    EXPECT_EQ(o.wavPath, "a.wav");
    EXPECT_EQ(o.contactSheetPath, "s.png");
    EXPECT_EQ(o.mediaFolder, "M");
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.flashReport);
    EXPECT_TRUE(o.gentle);
    EXPECT_EQ(o.y4mPath, "v.y4m");
    EXPECT_EQ(o.scale, 4);
    EXPECT_TRUE(o.chroma444);
    EXPECT_EQ(o.chaptersPath, "c.txt");
    EXPECT_TRUE(o.warningCard);
}

// The forms getopt_long accepts besides "--name value": "--name=value", and a
// value that looks like an option is still a value.
TEST(RenderOptions, ReadsJoinedValues) {
    RenderOptions o;
    ASSERT_EQ(parse({"--fps=30", "--y4m=-", "--media", "--odd-folder"}, o), "");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.y4mPath, "-");
    EXPECT_EQ(o.mediaFolder, "--odd-folder");
}

// Parsing twice in one process starts afresh each time (getopt keeps state).
TEST(RenderOptions, ParsesAgainFromTheStart) {
    RenderOptions first, second;
    // The first parse ends in an error after consuming "--y4m a", with the scan at index 3. If the
    // second resumed there, it would read --fps and miss --wav, so both of its fields are checked.
    ASSERT_EQ(parse({"--y4m", "a", "stray"}, first), "unexpected argument 'stray'");
    ASSERT_EQ(parse({"--wav", "b.wav", "--fps", "25"}, second), "");
    EXPECT_EQ(second.fps, 25);
    EXPECT_EQ(second.wavPath, "b.wav");
}

// One refused command line, without the program name, which parse adds.
struct BadCase {
    std::vector<std::string> args;
    const char* mentions;  // a piece of the error line
};

class RenderOptionsRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(RenderOptionsRejects, WithALineNamingTheProblem) {
    RenderOptions o;
    const std::string error = parse(GetParam().args, o);
    // A search rather than an exact match leaves the rest of the wording free to change. It also
    // fails when the arguments are wrongly accepted, since an empty error contains none of these
    // pieces.
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Several rows sit right at a limit: 0 and 1001 for --fps, or --from equal to --to, which would
// leave an empty range. 99999999999 does not fit in 32 bits. "--f" is ambiguous because --fps,
// --from, --frames and --flash-report all begin that way.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderOptionsRejects,
    ::testing::Values(BadCase{{}, "nothing to write"},
                      BadCase{{"--y4m", "a", "--fps", "0"}, "--fps"},
                      BadCase{{"--y4m", "a", "--fps", "1001"}, "--fps"},
                      BadCase{{"--y4m", "a", "--fps", "30fps"}, "'30fps'"},
                      BadCase{{"--y4m", "a", "--fps"}, "--fps needs a value"},
                      BadCase{{"--y4m", "a", "--from", "-5"}, "--from"},
                      BadCase{{"--y4m", "a", "--to", "99999999999"}, "--to"},
                      BadCase{{"--y4m", "a", "--from", "500", "--to", "500"}, "before --to"},
                      BadCase{{"--y4m", "a", "--seed", "-1"}, "--seed"},
                      BadCase{{"--frames", "d", "--every", "0"}, "--every"},
                      BadCase{{"--y4m", "a", "--every", "2"}, "--frames only"},
                      BadCase{{"--y4m", "a", "--wav", "a"}, "share"},
                      BadCase{{"--wav", "-"}, "standard output"},
                      BadCase{{"--flash-report", "--y4m", "-"}, "standard output"},
                      BadCase{{"--flash-report", "--fps", "29"}, "cannot judge flashes at 29 frames a second"},
                      BadCase{{"--gentle"}, "nothing to write"},
                      BadCase{{"--y4m", "a", "--speed", "2"}, "unknown option '--speed'"},
                      BadCase{{"--y4m", "a", "stray"}, "unexpected argument 'stray'"},
                      BadCase{{"--y4m", ""}, "non-empty"},
                      BadCase{{"--y4m", "a", "--scale", "3"}, "--scale needs 1, 2 or 4, got '3'"},
                      BadCase{{"--y4m", "a", "--chroma", "422"}, "--chroma needs 420 or 444"},
                      BadCase{{"--wav", "a", "--scale", "2"}, "--scale applies to --y4m only"},
                      BadCase{{"--wav", "a", "--chroma", "444"}, "--chroma applies to --y4m only"},
                      BadCase{{"--frames", "d", "--warning-card"}, "--warning-card applies to"},
                      BadCase{{"--chapters", "-"}, "standard output"},
                      BadCase{{"--y4m", "a", "--chapters", "a"}, "share"},
                      BadCase{{"--y4m", "a", "--quiet=yes"}, "--quiet takes no value"},
                      BadCase{{"--y4m", "a", "--f", "2"}, "ambiguous option '--f'"},
                      BadCase{{"--y4m", "a", "-x"}, "unknown option '-x'"},
                      BadCase{{"--y4m", "a", "--speed=2"}, "unknown option '--speed'"},
                      BadCase{{"--y4m"}, "--y4m needs a value"}));

}  // namespace
