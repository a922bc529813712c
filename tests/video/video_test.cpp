// The show as an MP4 file on short ranges: the default form (the warning
// card, then 2 s of scene 9 and 3 s of scene 10, whose random pictures
// change every frame: the encoder's hardest kind of frame) and the other
// forms; what ffprobe sees (streams, title, chapters), every frame against
// the capture tool's own stream, the sound against its WAV, and the output
// path kept whole or untouched.
#include "support/BuildPaths.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int fromMs = 146500;  // 2 s before scene 10 starts
constexpr int toMs = 151500;
constexpr int cardMs = 4000;    // the warning card before the show
constexpr int fps = 60;
constexpr int rate = 44100;     // the capture tool's WAV and the video's AAC
constexpr double psnrFloor = 38;  // dB, for every frame

std::string run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int status = pclose(pipe);
    if (status != 0) throw std::runtime_error("failed (" + std::to_string(status) + "): " + command);
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Interleaved stereo samples of a 16-bit PCM WAV file (its "data" chunk).
std::vector<int16_t> wavSamples(const std::string& path) {
    const std::string bytes = readFile(path);
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = uint8_t(bytes[at + 4]) | uint8_t(bytes[at + 5]) << 8 | uint8_t(bytes[at + 6]) << 16 |
                              uint32_t(uint8_t(bytes[at + 7])) << 24;
        if (bytes.compare(at, 4, "data") == 0) {
            std::vector<int16_t> samples(size / 2);
            std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 2);
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + ": no data chunk");
}

// The left+right mix of interleaved stereo samples.
std::vector<double> mono(const std::vector<int16_t>& stereo) {
    std::vector<double> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i] + stereo[2 * i + 1];
    return out;
}

std::string renderCommand(const std::string& arguments) {
    return std::string(buildpaths::renderExe) + " --media " + buildpaths::mediaDir + " --quiet " + arguments;
}

// Makes a video with murkwen-video.sh and the given arguments.
void makeVideo(const std::string& path, const std::string& arguments) {
    run(std::string(buildpaths::videoScript) + " " + buildpaths::renderExe + " " + buildpaths::mediaDir + " " + path + " " +
        arguments + " --quiet >/dev/null");
}

// Frame PSNR (dB, over the Y, Cb and Cr samples together, as ffmpeg's psnr
// filter's average) of every frame of `video` decoded, against the capture
// tool's stream with `captureArguments` (a y4m of the same size and chroma).
// Returns one value per frame; fails the test when the frame counts differ.
std::vector<double> framePsnr(const std::string& video, const std::string& pixelFormat, size_t frameBytes,
                              const std::string& captureArguments) {
    FILE* decoded = popen(("ffmpeg -nostdin -v error -i " + video + " -f rawvideo -pix_fmt " + pixelFormat + " -")
                              .c_str(), "r");
    FILE* captured = popen(renderCommand(captureArguments + " --y4m -").c_str(), "r");
    std::vector<double> out;
    std::vector<uint8_t> a(frameBytes), b(frameBytes);
    char line[256];
    const bool header = captured && std::fgets(line, sizeof line, captured);  // "YUV4MPEG2 W.. H.. .."
    while (decoded && header && std::fread(a.data(), 1, frameBytes, decoded) == frameBytes) {
        if (!std::fgets(line, sizeof line, captured) || std::string(line) != "FRAME\n" ||
            std::fread(b.data(), 1, frameBytes, captured) != frameBytes)
            break;
        double squared = 0;
        for (size_t i = 0; i < frameBytes; ++i) {
            const double d = double(a[i]) - double(b[i]);
            squared += d * d;
        }
        out.push_back(squared == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(frameBytes) / squared));
    }
    const bool decodedLeft = decoded && std::fgetc(decoded) != EOF;
    const bool capturedLeft = captured && std::fgetc(captured) != EOF;
    if (decoded) pclose(decoded);
    if (captured) pclose(captured);
    EXPECT_FALSE(decodedLeft || capturedLeft) << "the video and the capture differ in frame count";
    return out;
}

class DefaultVideo : public ::testing::Test {
protected:
    // A suite set-up that fails makes gtest skip every test of the suite, and
    // CTest counts a skip as a pass: the fault is kept and each test fails on it.
    static void SetUpTestSuite() {
        try {
            scratch = testsupport::makeTempDir("video-test");
            video = scratch + "/show.mp4";
            makeVideo(video, "--from " + std::to_string(fromMs) + " --to " + std::to_string(toMs));
        } catch (const std::exception& fault) {
            setUpFault = fault.what();
        }
    }
    void SetUp() override {
        if (!setUpFault.empty()) FAIL() << "making the video: " << setUpFault;
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + scratch).c_str()); }
    static std::string range() { return " --from " + std::to_string(fromMs) + " --to " + std::to_string(toMs); }
    static std::string scratch, video;
    static std::string setUpFault;  // why the suite's video could not be made; empty: it was
};
std::string DefaultVideo::scratch, DefaultVideo::video, DefaultVideo::setUpFault;

TEST_F(DefaultVideo, HoldsWholePixelH264AndAacWithTheCardsLength) {
    const std::string streams = run("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,"
                                    "pix_fmt,r_frame_rate,sample_rate,channels,start_time -of default=nw=1 " +
                                    video);
    for (const char* expected : {"codec_name=h264", "width=1280", "height=960", "pix_fmt=yuv420p",
                                 "r_frame_rate=60/1", "codec_name=aac", "sample_rate=44100", "channels=2"})
        EXPECT_NE(streams.find(expected), std::string::npos) << expected << " missing in\n" << streams;
    const int showMs = toMs - fromMs;
    const double seconds = std::stod(run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + video));
    EXPECT_NEAR(seconds, (cardMs + showMs) / 1000.0, 1.0 / fps);
    const int frames = std::stoi(run("ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                                     "stream=nb_read_packets -of csv=p=0 " + video));
    EXPECT_EQ(frames, (cardMs + showMs) * fps / 1000);
    // Fast start: the index (moov) comes before the media data (mdat).
    const std::string bytes = readFile(video);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
    // 1280 x 960 at 60 frames a second: a level 4.2 decoder plays it.
    EXPECT_EQ(run("ffprobe -v error -select_streams v:0 -show_entries stream=profile,level -of csv=p=0 " + video),
              "High,42\n");
}

// The title and a chapter per scene, as the capture tool names them from the
// script, at the frames where the card ends and scene 10 starts.
TEST_F(DefaultVideo, HasTheTitleAndAChapterPerScene) {
    EXPECT_EQ(run("ffprobe -v error -show_entries format_tags=title -of csv=p=0 " + video), "Murkwen\n");
    const std::string chapters =
        run("ffprobe -v error -show_chapters -show_entries chapter=start_time,end_time:chapter_tags=title "
            "-of csv=p=0 " + video);
    EXPECT_EQ(chapters,
              "0.000000,4.000000,Warning: flashing images\n"
              "4.000000,6.000000,9. bats or witches\n"
              "6.000000,9.000000,10. ... with flashes\n");
}

// Every frame, the card's and the flashing scenes', within the floor of the
// capture tool's own stream of the same frames (a missing card shifts every
// frame and fails by far).
TEST_F(DefaultVideo, EveryFrameMatchesTheCaptureWithinTheFloor) {
    const std::vector<double> psnr =
        framePsnr(video, "yuv420p", 1280 * 960 * 3 / 2, "--scale 2 --warning-card" + range());
    ASSERT_EQ(psnr.size(), size_t((cardMs + toMs - fromMs) * fps / 1000));
    const auto worst = [&](size_t from, size_t to) {
        return *std::min_element(psnr.begin() + std::ptrdiff_t(from), psnr.begin() + std::ptrdiff_t(to));
    };
    const size_t cardFrames = cardMs * fps / 1000;
    EXPECT_GE(worst(0, cardFrames), psnrFloor) << "the warning card";
    EXPECT_GE(worst(cardFrames, psnr.size()), psnrFloor) << "the show";
}

// The card is silent; then the music, as in the capture tool's WAV of the
// same frames (cross-correlation peak at lag 0: no offset by the card).
TEST_F(DefaultVideo, SoundIsSilentUnderTheCardThenInStepWithTheFrames) {
    run(renderCommand("--warning-card --wav " + scratch + "/reference.wav" + range()));
    const std::vector<double> reference = mono(wavSamples(scratch + "/reference.wav"));
    run("ffmpeg -nostdin -v error -i " + video + " -vn -f wav -acodec pcm_s16le -ar 44100 -ac 2 -y " + scratch +
        "/decoded.wav");
    const std::vector<double> decoded = mono(wavSamples(scratch + "/decoded.wav"));
    EXPECT_NEAR(double(decoded.size()), double(reference.size()), 1024.0);
    const int cardSamples = cardMs / 1000 * rate, slack = 4096;  // the AAC encoder's spread around the onset
    ASSERT_GE(int(decoded.size()), cardSamples);
    double loudest = 0;
    for (int i = 0; i < cardSamples - slack; ++i) loudest = std::max(loudest, std::abs(decoded[i]));
    EXPECT_LT(loudest, 64) << "sound under the card";
    // 4 s of music from 0.5 s after the card, at lags of up to 4096 samples
    // either way (four AAC frames).
    const int start = cardSamples + rate / 2, length = 4 * rate, maxLag = 4096;
    ASSERT_GE(int(decoded.size()), start + length + maxLag);
    ASSERT_GE(int(reference.size()), start + length + maxLag);
    int bestLag = 0;
    double best = -2;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double dot = 0, energyA = 0, energyB = 0;
        for (int i = start; i < start + length; ++i) {
            dot += reference[i] * decoded[i + lag];
            energyA += reference[i] * reference[i];
            energyB += decoded[i + lag] * decoded[i + lag];
        }
        const double score = dot / std::sqrt(energyA * energyB + 1e-9);
        if (score > best) best = score, bestLag = lag;
    }
    EXPECT_EQ(bestLag, 0) << "the sound is " << bestLag << " samples late against the frames";
    EXPECT_GT(best, 0.95) << "the decoded sound is not the capture tool's music";
}

struct Form {
    const char* arguments;     // to murkwen-video.sh
    const char* capture;       // the capture tool's stream of the same frames
    int width, height;         // pixels
    const char* pixelFormat;
    const char* title;
    const char* firstChapter;  // start, end and title
};

class VideoForms : public ::testing::TestWithParam<Form> {};

// The gentle show has no card; the 1x video is 4:4:4, the 4x one 4:2:0.
TEST_P(VideoForms, HaveTheirSizeTitleChaptersAndFrames) {
    const Form form = GetParam();
    const std::string dir = testsupport::makeTempDir("video-form"), video = dir + "/form.mp4";
    makeVideo(video, form.arguments);
    const std::string streams =
        run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,pix_fmt -of csv=p=0 " + video);
    EXPECT_EQ(streams, std::to_string(form.width) + "," + std::to_string(form.height) + "," + form.pixelFormat + "\n");
    EXPECT_EQ(run("ffprobe -v error -show_entries format_tags=title -of csv=p=0 " + video), std::string(form.title) + "\n");
    const std::string chapters =
        run("ffprobe -v error -show_chapters -show_entries chapter=start_time,end_time:chapter_tags=title "
            "-of csv=p=0 " + video);
    EXPECT_EQ(chapters.substr(0, chapters.find('\n') + 1), std::string(form.firstChapter) + "\n");
    const size_t pixels = size_t(form.width) * form.height;
    const size_t frameBytes = pixels + (std::string(form.pixelFormat) == "yuv444p" ? 2 * pixels : pixels / 2);
    const std::vector<double> psnr = framePsnr(video, form.pixelFormat, frameBytes, form.capture);
    ASSERT_FALSE(psnr.empty());
    EXPECT_GE(*std::min_element(psnr.begin(), psnr.end()), psnrFloor);
    std::system(("rm -rf " + dir).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, VideoForms,
    ::testing::Values(Form{"--gentle --scale 1 --to 3000", "--gentle --chroma 444 --to 3000", 640, 480, "yuv444p",
                           "Murkwen (gentle)", "0.000000,3.000000,1. eyes in the dark"},
                      Form{"--scale 4 --from 11000 --to 12000", "--scale 4 --warning-card --from 11000 --to 12000",
                           2560, 1920, "yuv420p", "Murkwen", "0.000000,4.000000,Warning: flashing images"}));

// A party's form: 1920 x 1080 within H.264 High level 4.1 (so 30 frames a
// second), the 4:3 picture at the full height between black bars, each of
// its frames the show's frame at that time scaled by the nearest pixel.
TEST(PartyVideo, IsPillarboxedFullHdWithinLevel41) {
    char pattern[] = "/tmp/murkwen-video-party-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string dir = pattern, video = dir + "/party.mp4";
    // The fire: a picture that changes all over in every frame.
    makeVideo(video, "--party --gentle --from 100000 --to 101000");
    EXPECT_EQ(run("ffprobe -v error -select_streams v:0 -show_entries stream=profile,level,width,height,"
                  "r_frame_rate,pix_fmt -of csv=p=0 " + video),
              "High,1920,1080,yuv420p,41,30/1\n");
    EXPECT_EQ(run("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels "
                  "-of csv=p=0 " + video),
              "aac,44100,2\n");
    // The decoded frames' bars black, their middles the capture's frames at
    // 60 frames a second, every second one, scaled as the script scales.
    const std::string decode = "ffmpeg -v error -i " + video + " -f rawvideo -pix_fmt gray -";
    const std::string capture = std::string(buildpaths::renderExe) + " --media " + buildpaths::mediaDir +
                                " --quiet --gentle --from 100000 --to 101000 --y4m - | ffmpeg -v error -f "
                                "yuv4mpegpipe -i - -vf fps=30,scale=1440:1080:flags=neighbor -f rawvideo "
                                "-pix_fmt gray -";
    const std::string decoded = run(decode), captured = run(capture);
    const size_t frame = 1920 * 1080, middle = 1440 * 1080;
    ASSERT_EQ(decoded.size() / frame, captured.size() / middle);
    ASSERT_EQ(decoded.size() / frame, 30u);
    for (size_t f = 0; f < decoded.size() / frame; ++f) {
        int brightestBar = 0;
        double squared = 0;
        for (size_t y = 0; y < 1080; ++y)
            for (size_t x = 0; x < 1920; ++x) {
                const int value = uint8_t(decoded[f * frame + y * 1920 + x]);
                if (x < 240 || x >= 1680) {
                    brightestBar = std::max(brightestBar, value);
                } else {
                    const double d = value - int(uint8_t(captured[f * middle + y * 1440 + x - 240]));
                    squared += d * d;
                }
            }
        EXPECT_LE(brightestBar, 17) << "frame " << f << ": the bars are not black";
        const double psnr = squared == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(middle) / squared);
        // Below the other forms' floor: the fire's specks fall on uneven
        // columns of 2 and 3 screen pixels, which cost the encoder more.
        EXPECT_GE(psnr, 34.0) << "frame " << f << ": not the show's frame";
    }
    std::system(("rm -rf " + dir).c_str());
}

// Runs murkwen-video.sh with `arguments` (after RENDER MEDIA OUTPUT) in the
// background: its standard error goes to `errors`. The quit signals are
// those of an ordinary start (a background job of a shell would ignore
// SIGINT). Returns the process id.
pid_t startVideo(const std::string& media, const std::string& output, const std::vector<std::string>& arguments,
                 const std::string& errors) {
    const pid_t child = fork();
    if (child == 0) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, STDIN_FILENO);
        dup2(none, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<const char*> argv = {"bash", buildpaths::videoScript, buildpaths::renderExe, media.c_str(),
                                         output.c_str()};
        for (const auto& a : arguments) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        execv("/bin/bash", const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return child;
}

// Exit status, or 128 + the signal that ended it (as a shell reports it).
int waitVideo(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The output path is written whole or left as it was: a run that fails (no
// music in the media folder, a range the capture tool refuses) keeps an
// existing file and leaves no temporary behind; a folder at the path, a link
// that leads nowhere, another user's link in a shared folder and a bad
// argument are refused. Every failure says why.
TEST(VideoOutput, FailuresKeepTheUsersPathAndSayWhy) {
    const std::string dir = testsupport::makeTempDir("video-out");
    std::ofstream(dir + "/mine.mp4") << "the user's own file";
    mkdir((dir + "/emptymedia").c_str(), 0755);
    mkdir((dir + "/afolder.mp4").c_str(), 0755);
    ASSERT_EQ(symlink("nowhere/new.mp4", (dir + "/dangling.mp4").c_str()), 0);
    // A sticky folder anyone may write to, holding another user's link to
    // the user's own file (made only as root).
    mkdir((dir + "/shared").c_str(), 01777);
    chmod((dir + "/shared").c_str(), 01777);
    const bool planted = symlink("../mine.mp4", (dir + "/shared/demo.mp4").c_str()) == 0 &&
                         lchown((dir + "/shared/demo.mp4").c_str(), 65534, gid_t(-1)) == 0;
    struct Case {
        std::string output, media, arguments;
        int status;
        std::string said;  // on standard error
    };
    std::vector<Case> cases = {
        {"mine.mp4", dir + "/emptymedia", "--to 500", 1, "no music there"},
        {"mine.mp4", buildpaths::mediaDir, "--from 500 --to 500", 1, "--from must lie before --to"},
        {"mine.mp4", buildpaths::mediaDir, "--to 500 --scale 3", 2, "--scale needs 1, 2 or 4"},
        {"mine.mp4", buildpaths::mediaDir, "--to 500 --speed 2", 2, "unknown argument '--speed'"},
        {"afolder.mp4", buildpaths::mediaDir, "--to 500", 1, "afolder.mp4 is a folder"},
        {"dangling.mp4", buildpaths::mediaDir, "--to 500", 1,
         "dangling.mp4 is a symbolic link to " + dir + "/nowhere/new.mp4, which does not exist"},
    };
    if (planted) {
        cases.push_back({"shared/demo.mp4", buildpaths::mediaDir, "--to 500", 1,
                         "shared/demo.mp4 is a symbolic link in the shared folder " + dir + "/shared"});
    } else {
        std::printf("skipped: another user's link in a shared folder (needs root: %s)\n", std::strerror(errno));
    }
    for (const Case& c : cases) {
        const std::string command = std::string(buildpaths::videoScript) + " " + buildpaths::renderExe + " " + c.media + " " +
                                    dir + "/" + c.output + " " + c.arguments + " --quiet 2>" + dir + "/../errors-" +
                                    std::to_string(getpid());
        const int status = std::system(command.c_str());
        const std::string errors = readFile(dir + "/../errors-" + std::to_string(getpid()));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
            << c.output << " " << c.arguments << ": status " << status << "\n" << errors;
        EXPECT_NE(errors.find(c.said), std::string::npos) << c.output << " " << c.arguments << ":\n" << errors;
    }
    std::remove((dir + "/../errors-" + std::to_string(getpid())).c_str());
    EXPECT_EQ(readFile(dir + "/mine.mp4"), "the user's own file");
    struct stat info {};
    EXPECT_EQ(stat((dir + "/afolder.mp4").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(run("ls -A " + dir), "afolder.mp4\ndangling.mp4\nemptymedia\nmine.mp4\nshared\n");
    EXPECT_EQ(run("ls -A " + dir + "/shared"), "demo.mp4\n");
    std::system(("rm -rf " + dir).c_str());
}

// Whether `dir` holds a temporary folder of a run.
bool holdsRunFolder(const std::string& dir) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename().string().rfind(".murkwen-video.", 0) == 0) return true;
    return false;
}

// What another user plants at the output path once the run has begun: a
// link to a folder (the video went into it, as show.mp4, over a file there)
// or a folder (the video went inside); and a device written in place, whose
// run keeps its temporary folder in $TMPDIR, never in /dev.
TEST(VideoOutput, WhatIsPlantedAtThePathDuringTheRunIsNotFollowed) {
    const struct Case {
        const char* name;
        bool linkToFolder;  // else a folder
        int status;
    } cases[] = {{"a link to a folder", true, 0}, {"a folder", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char pattern[] = "/tmp/murkwen-video-plant-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        const std::string dir = pattern;
        mkdir((dir + "/victim").c_str(), 0755);
        std::ofstream(dir + "/victim/show.mp4") << "someone's own file";
        const std::string output = dir + "/out.mp4";
        const pid_t script = startVideo(buildpaths::mediaDir, output, {"--to", "500", "--quiet"}, dir + "/errors");
        bool begun = false;
        for (int i = 0; i < 6000 && !begun; ++i) {
            begun = holdsRunFolder(dir);
            if (!begun) usleep(10000);
        }
        ASSERT_TRUE(begun) << readFile(dir + "/errors");
        if (c.linkToFolder) ASSERT_EQ(symlink((dir + "/victim").c_str(), output.c_str()), 0);
        else ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
        const int status = waitVideo(script);
        EXPECT_EQ(status, c.status) << readFile(dir + "/errors");
        EXPECT_TRUE(readFile(dir + "/victim/show.mp4") == "someone's own file")
            << "the file in the folder the link leads to was overwritten";
        EXPECT_EQ(run("ls -A " + dir + "/victim"), "show.mp4\n");
        struct stat info {};
        ASSERT_EQ(lstat(output.c_str(), &info), 0);
        if (c.linkToFolder) {
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link is not replaced by the video";
        } else {
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(run("ls -A " + output), "");
            EXPECT_NE(readFile(dir + "/errors").find("something else is there now"), std::string::npos)
                << readFile(dir + "/errors");
        }
        EXPECT_FALSE(holdsRunFolder(dir)) << "a temporary is left";
        std::system(("rm -rf " + dir).c_str());
    }

    char pattern[] = "/tmp/murkwen-video-device-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string dir = pattern;
    setenv("TMPDIR", dir.c_str(), 1);
    const pid_t script = startVideo(buildpaths::mediaDir, "/dev/null", {"--to", "500", "--quiet"}, dir + "/errors");
    unsetenv("TMPDIR");
    bool inTmp = false, inDev = false;
    for (int i = 0; i < 6000; ++i) {
        inTmp = inTmp || holdsRunFolder(dir);
        inDev = inDev || holdsRunFolder("/dev");
        int status = 0;
        if (waitpid(script, &status, WNOHANG) == script) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir + "/errors");
            break;
        }
        usleep(10000);
    }
    EXPECT_TRUE(inTmp) << "no temporary folder in $TMPDIR";
    EXPECT_FALSE(inDev) << "a temporary folder in /dev";
    std::system(("rm -rf " + dir).c_str());
}

// The processes whose command line names `text` (the run's own folder).
std::vector<std::string> processesNaming(const std::string& text) {
    std::vector<std::string> found;
    const std::string list = run("for p in /proc/[0-9]*; do tr '\\0' ' ' <$p/cmdline 2>/dev/null; echo; done");
    size_t at = 0;
    for (size_t end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = list.substr(at, end - at);
        if (line.find(text) != std::string::npos && line.find("/proc/[0-9]") == std::string::npos)
            found.push_back(line);
    }
    return found;
}

// Ctrl+C, SIGTERM or SIGHUP sent to the script alone (as a service manager
// or `kill PID` does) end it and its capture tool and encoder at once,
// whether the sound or the frames are being made: no temporary folder is
// left and the user's file is as it was. The bound is generous for a busy
// machine; the time taken is printed.
TEST(VideoOutput, QuitSignalStopsTheWholeRunAtOnce) {
    const struct Case {
        int signal;
        bool framesStarted;  // sent once the frames flow to the encoder, else as soon as the run has its folder
    } cases[] = {{SIGTERM, true}, {SIGINT, true}, {SIGHUP, true}, {SIGTERM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.framesStarted ? ", frames" : ", early"));
        const std::string dir = testsupport::makeTempDir("video-quit");
        std::ofstream(dir + "/mine.mp4") << "the user's own file";
        const pid_t script = startVideo(buildpaths::mediaDir, dir + "/mine.mp4", {"--quiet"}, dir + "/errors");
        // Waits (at most about 60 s) for the run's folder, and for the frames
        // to flow: the encoder's log file is made with the encoder.
        const std::string wanted = c.framesStarted ? "/encoder.log" : "";
        bool ready = false;
        for (int i = 0; i < 6000 && !ready; ++i) {
            ready = !run("ls -d " + dir + "/.murkwen-video.*" + wanted + " 2>/dev/null || true").empty();
            if (!ready) usleep(10000);
        }
        ASSERT_TRUE(ready) << readFile(dir + "/errors");
        if (c.framesStarted) usleep(300000);  // a few frames into the encoder
        const auto sent = std::chrono::steady_clock::now();
        kill(script, c.signal);
        const int status = waitVideo(script);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        std::printf("%s: the script ended %.3f s after the signal\n", strsignal(c.signal), seconds);
        EXPECT_EQ(status, 128 + c.signal) << readFile(dir + "/errors");
        EXPECT_LT(seconds, 10.0);
        EXPECT_NE(readFile(dir + "/errors").find("murkwen-video: interrupted by SIG"), std::string::npos)
            << readFile(dir + "/errors");
        // Nothing of the run goes on once the script has ended.
        EXPECT_EQ(processesNaming(dir), std::vector<std::string>{});
        EXPECT_EQ(run("ls -A " + dir), "errors\nmine.mp4\n");
        EXPECT_EQ(readFile(dir + "/mine.mp4"), "the user's own file");
        std::system(("rm -rf " + dir).c_str());
    }
}

}  // namespace
