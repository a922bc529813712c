#pragma once
// Where this build keeps what the tests and benchmarks read and run.
//
// The paths name the build's own folders, which differ from one clone to the
// next, so they are compiled into BuildPaths.cpp alone (see
// tests/CMakeLists.txt). Every other object then compiles the same in any
// clone, and ccache hands it to a fresh clone instead of compiling it again.
namespace buildpaths {

extern const char* const mediaDir;     // the generated media folder
extern const char* const renderExe;    // the capture tool, murkwen-render
extern const char* const videoScript;  // tools/video/murkwen-video.sh
extern const char* const goldenFile;   // tests/show/golden_frames.txt
extern const char* const pageFile;     // web/page/index.html, the web player's page
extern const char* const hostileMusicScript;  // tests/support/hostile_music.py

// The media folder a benchmark reads: MURKWEN_MEDIA_DIR when set (media made
// elsewhere), else the generated one.
const char* benchMediaFolder();

}  // namespace buildpaths
