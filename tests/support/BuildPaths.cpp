/*
 * Turns the build's path macros into string constants, one of which a benchmark can override
 * through the environment.
 */
#include "support/BuildPaths.h"

#include <cstdlib>

namespace buildpaths {

const char* const mediaDir = MURKWEN_MEDIA_DIR;
const char* const renderExe = MURKWEN_RENDER_EXE;
const char* const videoScript = MURKWEN_VIDEO_SCRIPT;
const char* const goldenFile = MURKWEN_GOLDEN_FILE;
const char* const pageFile = MURKWEN_PAGE_FILE;
const char* const hostileMusicScript = MURKWEN_HOSTILE_MUSIC;

const char* benchMediaFolder() {
    // A variable set to nothing still counts as set.
    const char* folder = std::getenv("MURKWEN_MEDIA_DIR");
    return folder ? folder : mediaDir;
}

}  // namespace buildpaths
