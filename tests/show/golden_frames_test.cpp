// Golden frames: the whole show played on a 40 ms fixed-step clock with
// fixture media, the eyes' seed fixed, and three frames of every scene (its
// first, middle and last on that grid) hashed and compared with the hashes
// kept in golden_frames.txt. Any change that moves a pixel or a random draw
// of the show fails here, whatever it does to the draw counts.
//
// When a change is meant to move pixels, regenerate the file with
//     cmake --build build --target golden-frames
// and commit it with the change.
#include "show/GoldenMedia.h"
#include "media/MediaManifest.h"
#include "show/ShowRunner.h"
#include "support/BuildPaths.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr Sint32 goldenStep = 40;       // milliseconds between frames
constexpr Sint32 goldenEnd = 186500;    // a while into the endless last scene
constexpr unsigned goldenSeed = 1234;   // the seed that places the eyes

// The demo times on the grid at which each scene is hashed: its first,
// middle and last frame.
std::set<Sint32> goldenTimes() {
    std::map<int, std::vector<Sint32>> byScene;
    for (Sint32 t = 0; t < goldenEnd; t += goldenStep) byScene[SceneTimeline::sceneAt(t)].push_back(t);
    std::set<Sint32> times;
    for (const auto& [scene, ts] : byScene) {
        times.insert(ts.front());
        times.insert(ts[ts.size() / 2]);
        times.insert(ts.back());
    }
    return times;
}

// One line per golden frame: scene, demo time, the numbers drawn in that
// frame, the frame's hash.
std::string playGoldenShow() {
    const std::string folder = testsupport::makeTempDir("golden");
    golden::writeFixtureMedia(folder, {std::begin(media::pictureFiles), std::end(media::pictureFiles)},
                              media::glyphSheetFile);
    const std::set<Sint32> wanted = goldenTimes();
    std::vector<Sint32> times;
    for (Sint32 t = 0; t < goldenEnd; t += goldenStep) times.push_back(t);

    std::ostringstream out;
    show::ShowRun run;
    run.run(folder, loadPictureFile, goldenSeed, times, [&](size_t, Sint32 t, std::uint64_t draws, show::FlockMove) {
        if (!wanted.count(t)) return;
        char line[80];
        std::snprintf(line, sizeof line, "%d %d %llu %016llx\n", SceneTimeline::sceneAt(t), int(t),
                      static_cast<unsigned long long>(draws),
                      static_cast<unsigned long long>(show::frameHash(run.screen)));
        out << line;
    });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return out.str();
}

// The file's lines, the comment lines left out.
std::vector<std::string> frameLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

TEST(GoldenFrames, EveryScenesFramesAreAsKept) {
    const std::string actual = playGoldenShow();
    if (std::getenv("MURKWEN_REGENERATE_GOLDEN")) {
        std::ofstream file(buildpaths::goldenFile);
        file << "# Golden frames of the show (tests/show/golden_frames_test.cpp).\n"
                "# Regenerate: cmake --build build --target golden-frames\n"
                "# scene, demo time (ms), numbers drawn in the frame, FNV-1a hash of the pixels\n"
             << actual;
        ASSERT_TRUE(file.good()) << "cannot write " << buildpaths::goldenFile;
        return;
    }
    const std::vector<std::string> expected = frameLines(testsupport::readFile(buildpaths::goldenFile));
    const std::vector<std::string> got = frameLines(actual);
    ASSERT_FALSE(expected.empty()) << "no golden frames in " << buildpaths::goldenFile;
    ASSERT_EQ(got.size(), expected.size());
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i] && ++differing <= 5)
            ADD_FAILURE() << "golden frame differs: kept '" << expected[i] << "', drawn '" << got[i] << "'";
    EXPECT_EQ(differing, 0) << "frames differ; if the change is meant to move pixels, run "
                               "cmake --build build --target golden-frames";
}

}  // namespace
