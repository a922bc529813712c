// The show as an MP4 file, on the first 12.5 s (the eyes, the castle fading
// in): what ffprobe sees, the sound against the capture tool's WAV, frames
// against its PNG frames, and the output path kept whole or untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int rangeMs = 12500;   // past the cut from scene 1 to 2 at 11.5 s
constexpr int fps = 60;
constexpr int rate = 44100;      // the capture tool's WAV and the video's AAC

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

class VideoFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/murkwen-video-test-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no scratch folder");
        scratch = pattern;
        video = scratch + "/show.mp4";
        run(std::string(MURKWEN_VIDEO_SCRIPT) + " " MURKWEN_RENDER_EXE " " MURKWEN_MEDIA_DIR " " + video +
            " --to " + std::to_string(rangeMs) + " >/dev/null");
        run(std::string(MURKWEN_RENDER_EXE) + " --media " MURKWEN_MEDIA_DIR " --quiet --to " +
            std::to_string(rangeMs) + " --wav " + scratch + "/reference.wav");
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + scratch).c_str()); }
    static std::string scratch, video;
};
std::string VideoFile::scratch, VideoFile::video;

TEST_F(VideoFile, HoldsH264AndAacAtTheRightSizeRateAndLength) {
    const std::string streams = run("ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,"
                                    "pix_fmt,r_frame_rate,sample_rate,channels,start_time -of default=nw=1 " +
                                    video);
    for (const char* expected : {"codec_name=h264", "width=640", "height=480", "pix_fmt=yuv420p",
                                 "r_frame_rate=60/1", "codec_name=aac", "sample_rate=44100", "channels=2"})
        EXPECT_NE(streams.find(expected), std::string::npos) << expected << " missing in\n" << streams;
    const double seconds = std::stod(run("ffprobe -v error -show_entries format=duration -of csv=p=0 " + video));
    EXPECT_NEAR(seconds, rangeMs / 1000.0, 1.0 / fps);
    const int frames = std::stoi(run("ffprobe -v error -count_packets -select_streams v:0 -show_entries "
                                     "stream=nb_read_packets -of csv=p=0 " + video));
    EXPECT_EQ(frames, rangeMs * fps / 1000);
    // Fast start: the index (moov) comes before the media data (mdat).
    const std::string bytes = readFile(video);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

TEST_F(VideoFile, SoundStartsWithTheFirstFrameAsInTheCaptureToolsWav) {
    const std::vector<double> reference = mono(wavSamples(scratch + "/reference.wav"));
    run("ffmpeg -nostdin -v error -i " + video + " -vn -f wav -acodec pcm_s16le -ar 44100 -ac 2 -y " + scratch +
        "/decoded.wav");
    const std::vector<double> decoded = mono(wavSamples(scratch + "/decoded.wav"));
    EXPECT_NEAR(double(decoded.size()), double(reference.size()), 1024.0);
    // Normalised cross-correlation of 4 s of music from 2 s on, at lags of up
    // to 4096 samples either way (four AAC frames).
    const int start = 2 * rate, length = 4 * rate, maxLag = 4096;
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

TEST_F(VideoFile, FramesMatchTheCaptureToolsWithinCodecNoise) {
    // Frames with motion and the first frame after the cut to the castle.
    const std::vector<int> picks = {30, 331, 600, 691, 720};
    std::string select;
    for (int n : picks) select += (select.empty() ? "" : "+") + std::string("eq(n\\,") + std::to_string(n) + ")";
    const std::string decoded =
        run("ffmpeg -nostdin -v error -i " + video + " -vf \"select='" + select +
            "'\" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 -");
    const size_t frameBytes = 640 * 480 * 3;
    ASSERT_EQ(decoded.size(), frameBytes * picks.size());
    run(std::string(MURKWEN_RENDER_EXE) + " --media " MURKWEN_MEDIA_DIR " --quiet --to " +
        std::to_string(rangeMs) + " --frames " + scratch + "/frames");
    for (size_t k = 0; k < picks.size(); ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "/frames/frame-%06d.png", picks[k]);
        const std::string captured =
            run("ffmpeg -nostdin -v error -i " + scratch + name + " -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(captured.size(), frameBytes);
        double squared = 0;
        for (size_t i = 0; i < frameBytes; ++i) {
            const double d = uint8_t(captured[i]) - uint8_t(decoded[k * frameBytes + i]);
            squared += d * d;
        }
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squared / frameBytes + 1e-9));
        // Chroma at half resolution and a crf 18 encode leave about 35-45 dB;
        // a shifted frame, swapped channels or a wrong range fall far below.
        EXPECT_GT(psnr, 30.0) << "frame " << picks[k];
    }
}

// The output path is written whole or left as it was: a run that fails (no
// music in the media folder) keeps an existing file and leaves no temporary
// behind; a folder at the path is refused.
TEST(VideoOutput, FailuresKeepTheUsersPath) {
    char pattern[] = "/tmp/murkwen-video-out-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const std::string dir = pattern;
    std::ofstream(dir + "/mine.mp4") << "the user's own file";
    mkdir((dir + "/emptymedia").c_str(), 0755);
    mkdir((dir + "/afolder.mp4").c_str(), 0755);
    //   output      | media folder
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"mine.mp4", dir + "/emptymedia"},
        {"afolder.mp4", MURKWEN_MEDIA_DIR},
    };
    for (const auto& [output, media] : cases) {
        const std::string command = std::string(MURKWEN_VIDEO_SCRIPT) + " " MURKWEN_RENDER_EXE " " + media + " " +
                                    dir + "/" + output + " --to 500 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output << ": status " << status;
    }
    EXPECT_EQ(readFile(dir + "/mine.mp4"), "the user's own file");
    struct stat info {};
    EXPECT_EQ(stat((dir + "/afolder.mp4").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(run("ls -A " + dir), "afolder.mp4\nemptymedia\nmine.mp4\n");
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace
