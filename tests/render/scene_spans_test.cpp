// The capture tool labels its contact sheet and the benchmark splits the show
// by its own table of scenes; it must agree with the script.
#include "show/SceneTimeline.h"
#include "tools/render/ContactSheet.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneSpans, AgreeWithTheTimeline) {
    for (int scene = 1; scene <= 15; ++scene) {
        const SceneSpan& span = sceneSpans[scene - 1];
        EXPECT_EQ(SceneTimeline::sceneAt(span.start), scene) << "start of scene " << scene;
        EXPECT_EQ(SceneTimeline::sceneAt(span.end - 1), scene) << "last millisecond of scene " << scene;
        EXPECT_EQ(SceneTimeline::sceneAt(ContactSheet::middleOf(scene)), scene);
        if (scene < 15) {
            EXPECT_EQ(span.end, sceneSpans[scene].start) << "scenes " << scene << " and " << scene + 1;
        }
    }
    EXPECT_EQ(sceneSpans[0].start, 0);
}

}  // namespace
