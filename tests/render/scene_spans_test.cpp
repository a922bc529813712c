// The script's table and the timeline agree, and the contact sheet takes
// every scene's frame from inside that scene.
#include "show/SceneTimeline.h"
#include "show/Script.h"
#include "tools/render/ShowContactSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneSpans, TheScriptsBoundsAreTheTimelines) {
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        EXPECT_EQ(SceneTimeline::sceneAt(script::startOf(scene)), scene) << "start of scene " << scene;
        EXPECT_EQ(SceneTimeline::sceneAt(ShowContactSheet::endOf(scene) - 1), scene)
            << "last millisecond of scene " << scene;
        EXPECT_EQ(SceneTimeline::sceneAt(ShowContactSheet::frameTimeOf(scene)), scene);
    }
    EXPECT_EQ(SceneTimeline::sceneAt(script::endOf(script::sceneCount)), script::sceneCount);
}

}  // namespace
