// Drives the built murkwen-render on short ranges. The fixture media folder
// holds a one-second tone with a silent right channel as the music and a red
// eye picture; every other picture is missing and simply not drawn.
#include "RenderTestSupport.h"

#include <cairo.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using rendertest::fileExists;
using rendertest::listFolder;
using rendertest::makeFolder;
using rendertest::readFile;
using rendertest::runRender;

constexpr size_t frameBytes = 6 + 640 * 480 * 3 / 2;  // "FRAME\n" and the 4:2:0 planes

// One fixture media folder for the whole file.
const std::string& fixtureMedia() {
    static const std::string folder = [] {
        const std::string f = makeFolder("media");
        rendertest::writeToneOgg(f + "/murkwen_music.ogg", 1.0);
        rendertest::writeSolidPng(f + "/eyes.png", 56, 24, 0xE01010);
        return f;
    }();
    return folder;
}

std::uint32_t little32(const std::string& bytes, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

std::int16_t sampleAt(const std::string& wav, size_t frame, int channel) {
    std::int16_t v;
    std::memcpy(&v, wav.data() + 44 + frame * 4 + channel * 2, 2);
    return v;
}

TEST(CaptureTool, BadArgumentsExitWithStatusTwoAndWriteNothing) {
    const std::string folder = makeFolder("bad");
    const std::vector<std::vector<std::string>> cases = {
        {"--y4m", "out.y4m", "--fps", "0"},
        {"--y4m", "out.y4m", "--from", "900", "--to", "100"},
        {"--wav", "out.wav", "--bogus"},
    };
    for (const auto& args : cases) {
        const auto run = runRender(args, folder);
        EXPECT_EQ(run.status, 2) << args[2];
        EXPECT_NE(run.errors.find("murkwen-render: "), std::string::npos);
        EXPECT_NE(run.errors.find("usage:"), std::string::npos);
        EXPECT_TRUE(run.output.empty());
    }
    EXPECT_TRUE(listFolder(folder).empty());
}

TEST(CaptureTool, UnwritableOutputFailsWithoutLeavingAnyFile) {
    const std::string folder = makeFolder("unwritable");
    rendertest::writeSolidPng(folder + "/plain-file", 2, 2, 0x102030);
    const std::vector<std::vector<std::string>> cases = {
        {"--y4m", folder + "/missing/out.y4m"},
        {"--wav", folder + "/missing/out.wav"},
        {"--contact-sheet", folder + "/missing/sheet.png"},
        {"--frames", folder + "/plain-file"},
        {"--y4m", folder + "/fine.y4m", "--wav", folder + "/missing/out.wav"},
    };
    for (auto args : cases) {
        const std::string named = args[args.size() - 1];
        args.insert(args.end(), {"--media", fixtureMedia(), "--fps", "10", "--to", "200"});
        const auto run = runRender(args, folder);
        EXPECT_EQ(run.status, 1) << named;
        EXPECT_NE(run.errors.find(named), std::string::npos) << run.errors;
        EXPECT_EQ(listFolder(folder), std::vector<std::string>{"plain-file"}) << named;
    }
}

// Ctrl+C while frames are being written: status 130, and neither the final
// file nor its temporary one is left.
TEST(CaptureTool, InterruptedRunLeavesNoFile) {
    const std::string folder = makeFolder("interrupt");
    const int pid = rendertest::startRender({"--y4m", "long.y4m", "--media", fixtureMedia(), "--quiet"}, folder);
    // Wait (at most about 20 s) for the temporary file to have grown.
    for (int i = 0; i < 2000; ++i) {
        const auto names = listFolder(folder);
        struct stat info;
        if (!names.empty() && stat((folder + "/" + names[0]).c_str(), &info) == 0 &&
            size_t(info.st_size) > 10 * frameBytes)
            break;
        usleep(10000);
    }
    ASSERT_EQ(listFolder(folder).size(), 1u);
    EXPECT_NE(listFolder(folder)[0], "long.y4m");
    kill(pid, SIGINT);
    EXPECT_EQ(rendertest::waitRender(pid), 130);
    EXPECT_TRUE(listFolder(folder).empty());
}

TEST(CaptureTool, MissingMusicIsAnErrorForTheWavOnly) {
    const std::string folder = makeFolder("nomusic");
    const auto run = runRender({"--wav", "a.wav", "--media", folder, "--to", "100", "--quiet"}, folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("murkwen_music.ogg"), std::string::npos);
    EXPECT_TRUE(listFolder(folder).empty());
}

struct Range {
    int fps, from, to;
    size_t frames;  // frames whose time k * 1000 / fps lies in [from, to)
};

class Y4mRange : public ::testing::TestWithParam<Range> {};

TEST_P(Y4mRange, HeaderAndOneFramePerFrameTimeInTheRange) {
    const Range r = GetParam();
    const std::string folder = makeFolder("y4m");
    const auto run = runRender({"--y4m", "out.y4m", "--media", fixtureMedia(), "--fps", std::to_string(r.fps),
                                "--from", std::to_string(r.from), "--to", std::to_string(r.to)},
                               folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string y4m = readFile(folder + "/out.y4m");
    const std::string header = "YUV4MPEG2 W640 H480 F" + std::to_string(r.fps) + ":1 Ip A1:1 C420jpeg\n";
    ASSERT_EQ(y4m.compare(0, header.size(), header), 0) << y4m.substr(0, 60);
    EXPECT_EQ(y4m.size(), header.size() + r.frames * frameBytes);
    for (size_t k = 0; k < r.frames; ++k)
        EXPECT_EQ(y4m.compare(header.size() + k * frameBytes, 6, "FRAME\n"), 0) << "frame " << k;
    EXPECT_EQ(listFolder(folder), std::vector<std::string>{"out.y4m"});
    EXPECT_NE(run.errors.find("frames"), std::string::npos) << "progress bar on standard error";
}

INSTANTIATE_TEST_SUITE_P(Ranges, Y4mRange,
                         ::testing::Values(Range{10, 0, 500, 5},       // 0, 100, ..., 400
                                           Range{24, 250, 1000, 18},   // frames 6 (250 ms) to 23 (958 ms)
                                           Range{60, 0, 100, 6},       // 0, 16, 33, 50, 66, 83
                                           Range{3, 1001, 1300, 0}));  // between frames at 1000 and 1333 ms

TEST(CaptureTool, StandardOutputCarriesTheSameStreamAndNothingElse) {
    const std::string folder = makeFolder("stdout");
    const std::vector<std::string> common = {"--media", fixtureMedia(), "--fps", "10", "--to", "300"};
    std::vector<std::string> toFile = {"--y4m", "out.y4m"}, toPipe = {"--y4m", "-"};
    toFile.insert(toFile.end(), common.begin(), common.end());
    toPipe.insert(toPipe.end(), common.begin(), common.end());
    ASSERT_EQ(runRender(toFile, folder).status, 0);
    const auto piped = runRender(toPipe, folder);
    ASSERT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(piped.output, readFile(folder + "/out.y4m"));
}

TEST(CaptureTool, SameArgumentsGiveTheSameBytes) {
    const std::string a = makeFolder("same-a"), b = makeFolder("same-b");
    const std::vector<std::string> args = {"--y4m", "v.y4m", "--wav", "s.wav", "--media", fixtureMedia(),
                                           "--fps", "20", "--from", "100", "--to", "700", "--quiet"};
    ASSERT_EQ(runRender(args, a).status, 0);
    ASSERT_EQ(runRender(args, b).status, 0);
    EXPECT_EQ(readFile(a + "/v.y4m"), readFile(b + "/v.y4m"));
    EXPECT_EQ(readFile(a + "/s.wav"), readFile(b + "/s.wav"));
    EXPECT_FALSE(readFile(a + "/s.wav").empty());
}

// At 10 fps the first eye pair is added in the frame at 400 ms and first
// drawn at 500 ms; the seed alone decides where.
TEST(CaptureTool, SeedPlacesTheEyes) {
    const std::string folder = makeFolder("seed");
    const auto run = [&](const char* seed, const char* file) {
        return runRender({"--y4m", file, "--media", fixtureMedia(), "--fps", "10", "--from", "500", "--to", "600",
                          "--seed", seed, "--quiet"},
                         folder)
            .status;
    };
    ASSERT_EQ(run("1", "one.y4m"), 0);
    ASSERT_EQ(run("1", "again.y4m"), 0);
    ASSERT_EQ(run("2", "two.y4m"), 0);
    const std::string one = readFile(folder + "/one.y4m");
    EXPECT_EQ(one, readFile(folder + "/again.y4m"));
    EXPECT_NE(one, readFile(folder + "/two.y4m"));
    // The eyes are there: some luma is far above the black background's 16.
    const size_t luma = one.find("FRAME\n") + 6;
    int brightest = 0;
    for (size_t i = 0; i < 640 * 480; ++i) brightest = std::max(brightest, int(static_cast<unsigned char>(one[luma + i])));
    EXPECT_GT(brightest, 60);
}

// The effects keep state, so a range that starts late is still played from
// demo time 0: its frames equal the same frames of a run from 0.
TEST(CaptureTool, LateRangeShowsTheSameFramesAsARunFromZero) {
    const std::string folder = makeFolder("late");
    ASSERT_EQ(runRender({"--y4m", "all.y4m", "--media", fixtureMedia(), "--fps", "10", "--to", "800", "--quiet"},
                        folder)
                  .status,
              0);
    ASSERT_EQ(runRender({"--y4m", "late.y4m", "--media", fixtureMedia(), "--fps", "10", "--from", "500", "--to",
                         "800", "--quiet"},
                        folder)
                  .status,
              0);
    const std::string all = readFile(folder + "/all.y4m"), late = readFile(folder + "/late.y4m");
    const size_t header = all.find('\n') + 1;
    ASSERT_EQ(all.size(), header + 8 * frameBytes);
    ASSERT_EQ(late.size(), header + 3 * frameBytes);
    EXPECT_EQ(late.compare(header, 3 * frameBytes, all, header + 5 * frameBytes, 3 * frameBytes), 0);
}

TEST(CaptureTool, WavCoversTheFramesOfTheRangeAndIsSilentAfterTheTrack) {
    const std::string folder = makeFolder("wav");
    // Frames 5 to 14 at 10 fps: samples 22050 to 66149 of a one-second track.
    const auto late = runRender({"--wav", "late.wav", "--media", fixtureMedia(), "--fps", "10", "--from", "500",
                                 "--to", "1500"},
                                folder);
    ASSERT_EQ(late.status, 0) << late.errors;
    const auto early = runRender({"--wav", "early.wav", "--media", fixtureMedia(), "--fps", "10", "--to", "1000"},
                                 folder);
    ASSERT_EQ(early.status, 0) << early.errors;
    const std::string wav = readFile(folder + "/late.wav");
    ASSERT_EQ(wav.size(), 44u + 44100u * 4);
    EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(wav.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(little32(wav, 24), 44100u);         // sample rate
    EXPECT_EQ(little32(wav, 22) & 0xFFFF, 2u);    // channels
    EXPECT_EQ(little32(wav, 40), 44100u * 4);     // data bytes
    double left = 0, right = 0;
    for (size_t i = 0; i < 22050; ++i) {
        left += std::abs(sampleAt(wav, i, 0));
        right += std::abs(sampleAt(wav, i, 1));
    }
    EXPECT_GT(left / 22050, 5000) << "the tone is on the left channel";
    EXPECT_LT(right, left / 100) << "the right channel is silent";
    for (size_t i = 22050; i < 44100; ++i) ASSERT_EQ(sampleAt(wav, i, 0) | sampleAt(wav, i, 1), 0) << i;
    // The half second both files share is the same samples, to the sample.
    const std::string earlyWav = readFile(folder + "/early.wav");
    ASSERT_EQ(earlyWav.size(), 44u + 44100u * 4);
    EXPECT_EQ(earlyWav.compare(44 + 22050 * 4, 22050 * 4, wav, 44, 22050 * 4), 0);
}

TEST(CaptureTool, WavAtAnFpsThatSplitsSamplesStillMatchesTheFrames) {
    const std::string folder = makeFolder("wav24");
    // Frames 6 to 23 at 24 fps: samples 6 * 44100 / 24 = 11025 up to 44100.
    const auto run = runRender({"--wav", "s.wav", "--media", fixtureMedia(), "--fps", "24", "--from", "250",
                                "--to", "1000"},
                               folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile(folder + "/s.wav").size(), 44u + (44100u - 11025u) * 4);
}

TEST(CaptureTool, FramesFolderGetsEveryKthFrameNamedByFrameNumber) {
    const std::string folder = makeFolder("frames");
    const auto run = runRender({"--frames", "shots", "--every", "2", "--media", fixtureMedia(), "--fps", "10",
                                "--from", "100", "--to", "600"},
                               folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> expected = {"frame-000001.png", "frame-000003.png", "frame-000005.png"};
    ASSERT_EQ(listFolder(folder + "/shots"), expected);
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder + "/shots/frame-000003.png").c_str());
    EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 480);
    cairo_surface_destroy(png);
}

TEST(CaptureTool, ContactSheetIsAFiveByThreeGrid) {
    const std::string folder = makeFolder("sheet");
    const auto run = runRender({"--contact-sheet", "sheet.png", "--media", fixtureMedia(), "--fps", "1"}, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder + "/sheet.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 8 + 5 * (256 + 8));
    EXPECT_EQ(cairo_image_surface_get_height(png), 8 + 3 * (192 + 36 + 8));
    cairo_surface_destroy(png);
}

}  // namespace
