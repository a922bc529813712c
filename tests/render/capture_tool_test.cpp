// Drives the built murkwen-render on short ranges. The fixture media folder
// holds a one-second tone with a silent right channel as the music and a red
// eye picture; every other picture, and the glyph sheet, is a single clear
// pixel that draws nothing.
#include "RenderTestSupport.h"
#include "media/MediaManifest.h"
#include "support/BuildPaths.h"

#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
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
        for (const char* name : media::pictureFiles) rendertest::writeClearPng(f + "/" + name);
        rendertest::writeClearPng(f + "/" + media::glyphSheetFile);
        rendertest::writeToneOgg(f + "/" + media::musicFile, 1.0);
        rendertest::writeSolidPng(f + "/" + media::fileOf(media::Picture::eyes), 56, 24, 0xE01010);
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

// A signal while frames are being written: neither the final file nor its
// temporary one is left. Ctrl+C, kill and a closed terminal end the run in
// order, with the status a shell gives for the signal; SIGQUIT still ends it
// by the signal itself (a core dump, suppressed here).
TEST(CaptureTool, SignalledRunLeavesNoFile) {
    const struct {
        int signal;
        int status;  // as waitRender reports it
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGQUIT, -SIGQUIT}};
    for (const auto& c : cases) {
        const std::string folder = makeFolder("signal");
        const int pid = rendertest::startRender({"--y4m", "long.y4m", "--media", fixtureMedia(), "--quiet"}, folder,
                                                [] {
                                                    const rlimit noCore = {0, 0};
                                                    setrlimit(RLIMIT_CORE, &noCore);
                                                });
        // Wait (at most about 20 s) for the temporary file to have grown.
        for (int i = 0; i < 2000; ++i) {
            const auto names = listFolder(folder);
            struct stat info;
            if (!names.empty() && stat((folder + "/" + names[0]).c_str(), &info) == 0 &&
                size_t(info.st_size) > 10 * frameBytes)
                break;
            usleep(10000);
        }
        ASSERT_EQ(listFolder(folder).size(), 1u) << strsignal(c.signal);
        EXPECT_NE(listFolder(folder)[0], "long.y4m");
        kill(pid, c.signal);
        EXPECT_EQ(rendertest::waitRender(pid), c.status) << strsignal(c.signal);
        EXPECT_TRUE(listFolder(folder).empty()) << strsignal(c.signal);
    }
}

// A copy of the fixture media folder, changed by `change` (given the copy).
std::string changedMedia(const std::function<void(const std::string&)>& change) {
    const std::string folder = makeFolder("changed-media");
    for (const std::string& name : listFolder(fixtureMedia()))
        if (std::system(("cp '" + fixtureMedia() + "/" + name + "' '" + folder + "/'").c_str()) != 0)
            ADD_FAILURE() << "cannot copy " << name;
    change(folder);
    return folder;
}

// A change to a media folder's music (tests/support/hostile_music.py KIND).
std::function<void(const std::string&)> hostileMusic(const std::string& kind) {
    return [kind](const std::string& f) {
        const std::string music = f + "/" + media::musicFile;
        const std::string command = std::string("python3 ") + buildpaths::hostileMusicScript + " '" + music + "' '" +
                                    music + ".new' " + kind + " && mv '" + music + ".new' '" + music + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    };
}

// A media folder without what the run needs is refused before anything is
// written (status 2), naming what is missing: every name, or the first five
// and how many more. Drawing needs every picture and the glyph sheet, the
// sound the music, the chapters nothing.
TEST(CaptureTool, MediaFolderWithoutTheShowsFilesIsRefused) {
    const auto without = [](std::vector<std::string> names) {
        return [names](const std::string& f) {
            for (const auto& n : names) std::remove((f + "/" + n).c_str());
        };
    };
    const struct Case {
        const char* name;
        std::string media;
        std::vector<std::string> outputs;
        int status;
        std::vector<std::string> said;  // on standard error
        std::vector<std::string> left;  // the folder's names afterwards
    } cases[] = {
        {"no such folder", "/nonexistent/media", {"--y4m", "v.y4m"}, 2,
         {"cannot use the media folder '/nonexistent/media'", "--media"}, {}},
        {"empty folder", makeFolder("empty-media"),
         {"--y4m", "v.y4m"}, 2, {"lacks 22 files", "eyes.png, match.png, lit_match.png, castle.png, bat.png and 17 more"},
         {}},
        {"no castle, no glyph sheet", changedMedia(without({"castle.png", "alphabet.png"})),
         {"--frames", "shots", "--wav", "s.wav"}, 2, {"lacks 2 files", ": castle.png and alphabet.png"}, {}},
        {"no music, sound asked", changedMedia(without({"murkwen_music.ogg"})), {"--wav", "s.wav"}, 2,
         {"lacks 1 file", ": murkwen_music.ogg"}, {}},
        {"no music, flash report", changedMedia(without({"murkwen_music.ogg"})), {"--flash-report", "--fps", "30"}, 0,
         {}, {}},
        {"no pictures, sound only", changedMedia(without({"eyes.png", "alphabet.png"})), {"--wav", "s.wav"}, 0, {},
         {"s.wav"}},
        {"no media at all, chapters only", "/nonexistent/media", {"--chapters", "c.txt"}, 0, {}, {"c.txt"}},
        {"a named pipe for a picture",
         changedMedia([](const std::string& f) {
             std::remove((f + "/bat.png").c_str());
             mkfifo((f + "/bat.png").c_str(), 0600);
         }),
         {"--contact-sheet", "sheet.png"}, 2, {"lacks 1 file", ": bat.png"}, {}},
        // Music the show cannot play: before, a rate of 2^31 - 1 overflowed
        // the WAV's sizes (859 MB for 100 ms, status 0) and a cut music
        // gave a WAV silent from the cut on.
        {"music with a rate of 2^31 - 1", changedMedia(hostileMusic("rate=2147483647")), {"--wav", "s.wav"}, 2,
         {"the music '", "sample rate of 2147483647 Hz"}, {}},
        {"music with a rate of 2^32 - 1", changedMedia(hostileMusic("rate=4294967295")), {"--wav", "s.wav"}, 2,
         {"sample rate of 4294967295 Hz"}, {}},
        {"music with three channels", changedMedia(hostileMusic("channels=3")), {"--wav", "s.wav"}, 2,
         {"3 channels"}, {}},
        {"music cut to 5,000 bytes", changedMedia(hostileMusic("cut=5000")), {"--wav", "s.wav"}, 2, {"cut short"}, {}},
        {"music cut in half", changedMedia(hostileMusic("half")), {"--wav", "s.wav"}, 2, {"cut short"}, {}},
        {"text for a picture",
         changedMedia([](const std::string& f) { std::system(("echo not a picture >'" + f + "/frame.png'").c_str()); }),
         {"--y4m", "v.y4m"}, 2, {"1 file that cannot be read as a picture: frame.png"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = makeFolder("media-check");
        std::vector<std::string> args = c.outputs;
        args.insert(args.end(), {"--media", c.media, "--fps", "30", "--from", "100", "--to", "200", "--quiet"});
        const auto run = runRender(args, folder);
        EXPECT_EQ(run.status, c.status) << run.errors;
        for (const std::string& words : c.said) EXPECT_NE(run.errors.find(words), std::string::npos) << run.errors;
        if (c.status == 2) {
            EXPECT_EQ(run.output, "");
        }
        EXPECT_EQ(listFolder(folder), c.left);
    }
}

// Without --media the tool reads the media of the build it belongs to (the
// Debian package's tool: the installed ones), wherever it is started.
TEST(CaptureTool, DefaultMediaFolderDoesNotDependOnTheWorkingFolder) {
    const auto help = runRender({"--help"});
    EXPECT_NE(help.output.find(std::string("--media DIR          media folder (default: ") + buildpaths::mediaDir + ")"),
              std::string::npos)
        << help.output;
    struct stat info;
    if (stat((std::string(buildpaths::mediaDir) + "/castle.png").c_str(), &info) != 0) {
        std::printf("skipped: the run (needs the generated media in %s)\n", buildpaths::mediaDir);
        return;
    }
    const std::string folder = makeFolder("default-media");
    mkdir((folder + "/Media").c_str(), 0755);  // an empty Media below the working folder is not the one read
    const auto run = runRender({"--frames", "shots", "--fps", "10", "--from", "20000", "--to", "20100", "--quiet"},
                               folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    cairo_surface_t* png = cairo_image_surface_create_from_png((folder + "/shots/frame-000200.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The castle, drawn: the frame is far from black.
    const unsigned char* data = cairo_image_surface_get_data(png);
    long sum = 0;
    for (int i = 0; i < 640 * 480 * 4; ++i) sum += data[i];
    EXPECT_GT(sum / (640 * 480), 30);
    cairo_surface_destroy(png);
}

// Two outputs that are one file, however the paths are written, are refused
// before anything is written (the later one would replace the other's whole
// file); files already there stay as they were.
TEST(CaptureTool, OutputsThatAreOneFileAreRefused) {
    const struct Case {
        const char* name;
        std::vector<std::string> outputs;
        std::function<void(const std::string& folder)> setUp;
        rendertest::ChildSetUp inChild;
        int status;
    } cases[] = {
        {"new file, two spellings", {"--y4m", "same", "--wav", "./same"}, nullptr, nullptr, 2},
        {"through a folder and back", {"--y4m", "sub/../same", "--chapters", "same"},
         [](const std::string& f) { mkdir((f + "/sub").c_str(), 0755); }, nullptr, 2},
        {"a link to the other",
         {"--contact-sheet", "sheet.png", "--wav", "link.wav"},
         [](const std::string& f) {
             rendertest::writeSolidPng(f + "/sheet.png", 2, 2, 0x123456);
             symlink("sheet.png", (f + "/link.wav").c_str());
         },
         nullptr, 2},
        {"a hard link", {"--wav", "a.wav", "--chapters", "b.txt"},
         [](const std::string& f) {
             rendertest::writeSolidPng(f + "/a.wav", 2, 2, 0x123456);
             link((f + "/a.wav").c_str(), (f + "/b.txt").c_str());
         },
         nullptr, 2},
        {"the frames' folder", {"--frames", "shots", "--wav", "shots"}, nullptr, nullptr, 2},
        {"standard output sent to the WAV's file", {"--flash-report", "--wav", "report.txt"},
         [](const std::string& f) { rendertest::writeSolidPng(f + "/report.txt", 2, 2, 0); },
         [] {
             const int fd = open("report.txt", O_WRONLY);  // as the shell's ">>"
             dup2(fd, STDOUT_FILENO);
         },
         2},
        {"two files of their own", {"--y4m", "same.y4m", "--wav", "same.wav"}, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = makeFolder("one-file");
        if (c.setUp) c.setUp(folder);
        const auto before = listFolder(folder);
        std::string contentBefore;
        for (const auto& n : before) contentBefore += n + "=" + readFile(folder + "/" + n) + ";";
        std::vector<std::string> args = c.outputs;
        args.insert(args.end(), {"--media", fixtureMedia(), "--fps", "30", "--to", "100", "--quiet"});
        const auto run = runRender(args, folder, c.inChild);
        EXPECT_EQ(run.status, c.status) << run.errors;
        if (c.status == 2) {
            EXPECT_NE(run.errors.find("are one file"), std::string::npos) << run.errors;
            std::string contentAfter;
            for (const auto& n : listFolder(folder)) contentAfter += n + "=" + readFile(folder + "/" + n) + ";";
            EXPECT_EQ(contentAfter, contentBefore);
        }
    }
}

// The flash report cannot judge a rate under 30 frames a second (at 6, no
// second could hold more than three flashes), and it looks at standard
// output before drawing: the progress bar never starts.
TEST(CaptureTool, FlashReportRefusesWhatItCannotDoBeforeDrawing) {
    const struct Case {
        const char* name;
        const char* fps;
        rendertest::ChildSetUp inChild;
        int status;
        const char* said;
    } cases[] = {
        {"1 frame a second", "1", nullptr, 2, "--flash-report cannot judge flashes at 1 frames a second: give --fps 30"},
        {"29 frames a second", "29", nullptr, 2, "cannot judge flashes at 29 frames a second"},
        {"standard output closed", "30", [] { close(STDOUT_FILENO); }, 1, "standard output is closed"},
        {"standard output open for reading", "30",
         [] {
             const int fd = open("/dev/null", O_RDONLY);
             dup2(fd, STDOUT_FILENO);
         },
         1, "standard output is not open for writing"},
        {"standard output a pipe nobody reads", "30",
         [] {
             int ends[2];
             if (pipe(ends) != 0) _exit(120);
             close(ends[0]);
             dup2(ends[1], STDOUT_FILENO);
         },
         1, "standard output has no reader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = makeFolder("flash-refused");
        const auto run = runRender({"--flash-report", "--media", fixtureMedia(), "--fps", c.fps, "--to", "3000"},
                                   folder, c.inChild);
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(" left"), std::string::npos) << "the progress bar started: " << run.errors;
        EXPECT_EQ(run.output, "");
    }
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

// The warning card leads the stream and the sound by the same 4 s, at any
// fps: the card's frames first (one picture, the same every frame), then the
// range's frames as without it; 4 s of silence, then the range's samples.
TEST(CaptureTool, WarningCardLeadsFramesAndSoundByFourSeconds) {
    const std::string folder = makeFolder("card");
    const std::vector<std::string> range = {"--media", fixtureMedia(), "--fps", "4", "--from", "250", "--to", "1000",
                                            "--quiet"};
    auto withCard = range, without = range;
    withCard.insert(withCard.end(), {"--warning-card", "--y4m", "card.y4m", "--wav", "card.wav"});
    without.insert(without.end(), {"--y4m", "plain.y4m", "--wav", "plain.wav"});
    ASSERT_EQ(runRender(withCard, folder).status, 0);
    ASSERT_EQ(runRender(without, folder).status, 0);
    const std::string card = readFile(folder + "/card.y4m"), plain = readFile(folder + "/plain.y4m");
    const size_t header = plain.find('\n') + 1, frame = 6 + 640 * 480 * 3 / 2, cardFrames = 4 * 4;
    ASSERT_EQ(card.size(), plain.size() + cardFrames * frame);
    EXPECT_EQ(card.compare(header + (cardFrames - 1) * frame, frame, card, header, frame), 0) << "one card";
    EXPECT_NE(card.compare(header, frame, plain, header, frame), 0) << "the card is not the show";
    EXPECT_EQ(card.compare(header + cardFrames * frame, std::string::npos, plain, header), 0);
    const std::string cardWav = readFile(folder + "/card.wav"), plainWav = readFile(folder + "/plain.wav");
    const size_t silence = 4 * 44100 * 4;
    ASSERT_EQ(cardWav.size(), plainWav.size() + silence);
    EXPECT_EQ(little32(cardWav, 40), little32(plainWav, 40) + silence);  // data bytes
    EXPECT_EQ(cardWav.find_first_not_of('\0', 44), 44 + silence);
    EXPECT_EQ(cardWav.compare(44 + silence, std::string::npos, plainWav, 44), 0);
}

// The last range --to accepts, long after the one-second track: the frames
// whose time lies in it, each with its share of samples, all silent. Only
// the sound is written, so nothing is drawn from demo time 0 on.
TEST(CaptureTool, WavAtTheLargestDemoTimesCoversTheFramesOfTheRange) {
    struct Case {
        int fps;
        long long samples;  // frames of the range times 44100 / fps, cut at whole samples
    };
    // From 2147483000 to 2147483647 ms: 647 frames at 1000 fps (samples
    // 94704000300 to 94704028832), 5 at 7 fps (from frame 15032381), 1 at 1 fps.
    for (const Case c : {Case{1000, 28532}, Case{7, 5 * 6300}, Case{1, 44100}}) {
        const std::string folder = makeFolder("wavend");
        const auto run = runRender({"--wav", "end.wav", "--media", fixtureMedia(), "--fps", std::to_string(c.fps),
                                    "--from", "2147483000", "--to", "2147483647"},
                                   folder);
        ASSERT_EQ(run.status, 0) << c.fps << " fps: " << run.errors;
        const std::string wav = readFile(folder + "/end.wav");
        ASSERT_EQ(wav.size(), 44u + size_t(c.samples) * 4) << c.fps << " fps";
        EXPECT_EQ(wav.find_first_not_of('\0', 44), std::string::npos) << c.fps << " fps";
    }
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

// Reads everything a pipe or socket at `path` gets, in a child process of
// its own, while the tool writes it. A reader the tool never reaches (a pipe
// replaced by a file) is stopped after five seconds.
class StreamReader {
public:
    // `listening`: a socket already bound and listening; -1 for a named pipe.
    StreamReader(const std::string& path, int listening) : received(makeFolder("received") + "/bytes") {
        child = fork();
        if (child == 0) {
            const int from = listening >= 0 ? accept(listening, nullptr, nullptr) : open(path.c_str(), O_RDONLY);
            const int to = open(received.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            char buffer[65536];
            for (ssize_t n; from >= 0 && (n = read(from, buffer, sizeof buffer)) > 0;)
                if (write(to, buffer, size_t(n)) != n) _exit(1);
            _exit(0);
        }
        if (listening >= 0) close(listening);
    }
    std::string finish() {
        int status = 0;
        for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(10000);
        if (kill(child, SIGKILL) == 0) waitpid(child, &status, 0);
        return readFile(received);
    }

private:
    std::string received;  // where the child puts what it read
    pid_t child;
};

int listenAt(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0)
        return -1;
    return fd;
}

mode_t typeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

constexpr uid_t otherUser = 65534;  // nobody

// In `folder`: a file "victim.conf" of the user's own and a subfolder `name`
// with `mode`, holding a symbolic link `link` to `to` owned by `owner` (the
// folder too with `folderToo`). False, with errno, when the ownership cannot
// be given (only root can).
bool plantLink(const std::string& folder, const char* name, mode_t mode, const char* to, const char* link,
               uid_t owner, bool folderToo) {
    std::FILE* victim = std::fopen((folder + "/victim.conf").c_str(), "w");
    if (!victim) return false;
    std::fputs("the user's own file", victim);
    std::fclose(victim);
    const std::string shared = folder + "/" + name, path = shared + "/" + link;
    if (mkdir(shared.c_str(), 0755) != 0 || chmod(shared.c_str(), mode) != 0 || symlink(to, path.c_str()) != 0)
        return false;
    if (owner != geteuid() && lchown(path.c_str(), owner, gid_t(-1)) != 0) return false;
    return !folderToo || chown(shared.c_str(), owner, gid_t(-1)) == 0;
}

// Whatever stands at the named path, the tool writes there without replacing
// it with something else, or fails with the file and the reason and leaves
// nothing behind.
TEST(CaptureTool, OutputPathsAreWrittenWithoutBeingReplaced) {
    const std::vector<std::string> range = {"--media", fixtureMedia(), "--fps", "10", "--to", "300", "--quiet"};
    const auto withRange = [&](std::vector<std::string> args) {
        args.insert(args.end(), range.begin(), range.end());
        return args;
    };
    const std::string referenceFolder = makeFolder("reference");
    ASSERT_EQ(runRender(withRange({"--y4m", "out.y4m"}), referenceFolder).status, 0);
    const std::string reference = readFile(referenceFolder + "/out.y4m");
    ASSERT_EQ(reference.size(), reference.find('\n') + 1 + 3 * frameBytes);

    enum class Reader { none, pipe, socket };
    const struct Case {
        const char* name;
        std::vector<std::string> output;                        // the output option and its path
        std::function<bool(const std::string& folder)> setUp;  // false: cannot be arranged here
        Reader reader;                                          // reads the path while the tool writes
        rendertest::ChildSetUp inChild;
        int status;
        const char* message;                        // on standard error; empty: none
        std::vector<std::string> left;              // the folder's names afterwards
        const char* holdsReference;                 // a file in the folder that must hold the stream
        std::function<void(const std::string& folder)> check;
    } cases[] = {
        {"device node", {"--y4m", "null"},
         [](const std::string& f) { return mknod((f + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         Reader::none, nullptr, 0, "", {"null"}, nullptr,
         [](const std::string& f) { EXPECT_EQ(typeOf(f + "/null"), mode_t(S_IFCHR)); }},
        {"named pipe with a reader", {"--y4m", "pipe"},
         [](const std::string& f) { return mkfifo((f + "/pipe").c_str(), 0600) == 0; }, Reader::pipe, nullptr, 0,
         "", {"pipe"}, nullptr, [](const std::string& f) { EXPECT_EQ(typeOf(f + "/pipe"), mode_t(S_IFIFO)); }},
        {"socket with a reader", {"--y4m", "socket"}, [](const std::string&) { return true; }, Reader::socket,
         nullptr, 0, "", {"socket"}, nullptr,
         [](const std::string& f) { EXPECT_EQ(typeOf(f + "/socket"), mode_t(S_IFSOCK)); }},
        // The full device, as a node of its own: a tool that renamed over it
        // must not take the machine's /dev/full with it.
        {"full device", {"--y4m", "full"},
         [](const std::string& f) { return mknod((f + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         Reader::none, nullptr, 1, "murkwen-render: cannot write 'full': No space left on device", {"full"}, nullptr,
         [](const std::string& f) { EXPECT_EQ(typeOf(f + "/full"), mode_t(S_IFCHR)); }},
        {"file-size limit", {"--y4m", "out.y4m"}, [](const std::string&) { return true; }, Reader::none,
         [] {
             const rlimit small = {100000, 100000};
             setrlimit(RLIMIT_FSIZE, &small);
         },
         1, "murkwen-render: cannot write 'out.y4m': File too large", {}, nullptr, nullptr},
        {"standard output closed", {"--y4m", "out.y4m"}, [](const std::string&) { return true; }, Reader::none,
         [] { close(STDOUT_FILENO); }, 0, "", {"out.y4m"}, "out.y4m", nullptr},
        {"standard output closed, stream to it", {"--y4m", "-"}, [](const std::string&) { return true; },
         Reader::none, [] { close(STDOUT_FILENO); }, 1, "murkwen-render: cannot write to standard output: it is closed",
         {}, nullptr, nullptr},
        {"standard error closed", {"--y4m", "out.y4m"}, [](const std::string&) { return true; }, Reader::none,
         [] { close(STDERR_FILENO); }, 0, "", {"out.y4m"}, "out.y4m", nullptr},
        {"existing file with mode 600", {"--y4m", "mine.y4m"},
         [](const std::string& f) {
             rendertest::writeSolidPng(f + "/mine.y4m", 2, 2, 0);
             return chmod((f + "/mine.y4m").c_str(), 0600) == 0;
         },
         Reader::none, nullptr, 0, "", {"mine.y4m"}, "mine.y4m",
         [](const std::string& f) {
             struct stat info;
             ASSERT_EQ(stat((f + "/mine.y4m").c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
         }},
        {"symbolic link", {"--y4m", "link.y4m"},
         [](const std::string& f) {
             rendertest::writeSolidPng(f + "/target.y4m", 2, 2, 0);
             return symlink("target.y4m", (f + "/link.y4m").c_str()) == 0;
         },
         Reader::none, nullptr, 0, "", {"link.y4m", "target.y4m"}, "target.y4m",
         [](const std::string& f) { EXPECT_EQ(typeOf(f + "/link.y4m"), mode_t(S_IFLNK)); }},
        {"dangling symbolic link", {"--y4m", "link.y4m"},
         [](const std::string& f) { return symlink("new.y4m", (f + "/link.y4m").c_str()) == 0; }, Reader::none,
         nullptr, 1, "murkwen-render: cannot write 'link.y4m': it is a symbolic link to 'new.y4m', which does not exist",
         {"link.y4m"}, nullptr, [](const std::string& f) { EXPECT_EQ(typeOf(f + "/link.y4m"), mode_t(S_IFLNK)); }},
        // A folder anyone may write to, sticky, like /tmp (owned by the user
        // running the tool here, root, as /tmp is): another user's link there
        // is not followed, so it cannot lead the rename over a file of the
        // user's own. The tests make links of another user only as root.
        {"another user's link in a shared folder", {"--y4m", "shared/out.y4m"},
         [](const std::string& f) {
             return plantLink(f, "shared", 01777, "../victim.conf", "out.y4m", otherUser, false);
         },
         Reader::none, nullptr, 1,
         "murkwen-render: cannot write 'shared/out.y4m': it is a symbolic link in the shared folder 'shared'",
         {"shared", "victim.conf"}, nullptr,
         [](const std::string& f) {
             EXPECT_EQ(readFile(f + "/victim.conf"), "the user's own file");
             EXPECT_EQ(typeOf(f + "/shared/out.y4m"), mode_t(S_IFLNK));
         }},
        {"another user's link in a shared folder of that user", {"--y4m", "shared/out.y4m"},
         [](const std::string& f) {
             return plantLink(f, "shared", 01777, "../victim.conf", "out.y4m", otherUser, true);
         },
         Reader::none, nullptr, 0, "", {"shared", "victim.conf"}, "victim.conf", nullptr},
        {"own link in a shared folder", {"--y4m", "shared/out.y4m"},
         [](const std::string& f) {
             return plantLink(f, "shared", 01777, "../victim.conf", "out.y4m", geteuid(), false);
         },
         Reader::none, nullptr, 0, "", {"shared", "victim.conf"}, "victim.conf", nullptr},
        {"another user's link in a folder not writable by all", {"--y4m", "shared/out.y4m"},
         [](const std::string& f) {
             return plantLink(f, "shared", 01755, "../victim.conf", "out.y4m", otherUser, false);
         },
         Reader::none, nullptr, 0, "", {"shared", "victim.conf"}, "victim.conf", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = makeFolder("paths");
        if (!c.setUp(folder)) {
            std::printf("skipped: %s (needs %s: %s)\n", c.name,
                        geteuid() == 0 ? "a set-up that worked" : "root", std::strerror(errno));
            continue;
        }
        std::unique_ptr<StreamReader> reader;
        const std::string target = folder + "/" + c.output[1];
        if (c.reader == Reader::pipe) reader = std::make_unique<StreamReader>(target, -1);
        if (c.reader == Reader::socket) {
            const int listening = listenAt(target);
            ASSERT_GE(listening, 0) << std::strerror(errno);
            reader = std::make_unique<StreamReader>(target, listening);
        }
        const auto run = runRender(withRange(c.output), folder, c.inChild);
        EXPECT_EQ(run.status, c.status) << run.errors;
        if (*c.message) {
            EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        } else {
            EXPECT_EQ(run.errors, "");
        }
        if (reader) {
            EXPECT_TRUE(reader->finish() == reference) << "the reader got other bytes";
        }
        EXPECT_EQ(listFolder(folder), c.left);
        if (c.holdsReference) {
            EXPECT_TRUE(readFile(folder + "/" + c.holdsReference) == reference);
        }
        if (c.check) c.check(folder);
    }
}

}  // namespace

namespace {

// The flash report on the late scenes, with the fixture media: the coins
// swap white and black every frame, so the default show fails (status 3)
// while the gentle mode's held choices pass; the table goes to standard
// output, and standard error has no complaint.
TEST(CaptureTool, FlashReportFailsTheDefaultLateScenesAndPassesTheGentleOnes) {
    const std::string folder = makeFolder("flash");
    const std::vector<std::string> late = {"--flash-report", "--media", fixtureMedia(), "--fps", "30",
                                           "--from", "141000", "--to", "186000", "--quiet"};
    const auto plain = runRender(late, folder);
    EXPECT_EQ(plain.status, 3) << plain.output << plain.errors;
    EXPECT_NE(plain.output.find("default show, 30 frames a second"), std::string::npos) << plain.output;
    EXPECT_NE(plain.output.find("\nfails:"), std::string::npos) << plain.output;

    std::vector<std::string> gentleArgs = late;
    gentleArgs.push_back("--gentle");
    const auto gentle = runRender(gentleArgs, folder);
    EXPECT_EQ(gentle.status, 0) << gentle.output << gentle.errors;
    EXPECT_NE(gentle.output.find("gentle show"), std::string::npos) << gentle.output;
    EXPECT_NE(gentle.output.find("\npasses:"), std::string::npos) << gentle.output;
    // One row per scene of the range, 9 to 15.
    for (const char* row : {"\n    9 |", "\n   15 |"}) EXPECT_NE(gentle.output.find(row), std::string::npos) << row;
    EXPECT_EQ(gentle.errors, "");
    EXPECT_EQ(listFolder(folder), std::vector<std::string>{});
}

}  // namespace
