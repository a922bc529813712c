#include "tools/render/RenderOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string parse(std::vector<std::string> args, RenderOptions& options) {
    args.insert(args.begin(), "murkwen-render");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return parseRenderOptions(int(argv.size()), argv.data(), options);
}

TEST(RenderOptions, DefaultsCoverTheWholeShowAtSixtyFps) {
    RenderOptions o;
    ASSERT_EQ(parse({"--y4m", "out.y4m"}, o), "");
    EXPECT_EQ(o.fps, 60);
    EXPECT_EQ(o.fromMs, 0);
    EXPECT_EQ(o.toMs, 190000);
    EXPECT_EQ(o.every, 1);
    EXPECT_EQ(o.y4mPath, "out.y4m");
}

TEST(RenderOptions, ReadsEveryValue) {
    RenderOptions o;
    ASSERT_EQ(parse({"--fps", "24", "--from", "1500", "--to", "2500", "--seed", "4294967295", "--frames", "shots",
                     "--every", "3", "--wav", "a.wav", "--contact-sheet", "s.png", "--media", "M", "--quiet",
                     "--flash-report", "--gentle"},
                    o),
              "");
    EXPECT_EQ(o.fps, 24);
    EXPECT_EQ(o.fromMs, 1500);
    EXPECT_EQ(o.toMs, 2500);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.framesFolder, "shots");
    EXPECT_EQ(o.every, 3);
    EXPECT_EQ(o.wavPath, "a.wav");
    EXPECT_EQ(o.contactSheetPath, "s.png");
    EXPECT_EQ(o.mediaFolder, "M");
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.flashReport);
    EXPECT_TRUE(o.gentle);
}

struct BadCase {
    std::vector<std::string> args;
    const char* mentions;  // a piece of the error line
};

class RenderOptionsRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(RenderOptionsRejects, WithALineNamingTheProblem) {
    RenderOptions o;
    const std::string error = parse(GetParam().args, o);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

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
                      BadCase{{"--gentle"}, "nothing to write"},
                      BadCase{{"--y4m", "a", "--speed", "2"}, "unknown option '--speed'"},
                      BadCase{{"--y4m", "a", "stray"}, "unexpected argument 'stray'"},
                      BadCase{{"--y4m", ""}, "non-empty"}));

}  // namespace
