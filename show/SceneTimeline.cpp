#include "show/SceneTimeline.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "effects/Bats.h"
#include "effects/Credits.h"
#include "effects/EyesIntro.h"
#include "effects/Fire.h"
#include "effects/Flicker.h"
#include "effects/LightBeams.h"
#include "effects/StoryScroller.h"
#include "effects/ThresholdFade.h"
#include "effects/WitchFlock.h"
#include "show/Script.h"

namespace {

static_assert(script::sceneCount == SceneTimeline::sceneCount);

// Everything after the eyes draws from this seed, so the show is the same in
// every run from the third scene on.
constexpr unsigned showSeed = 244243;

}  // namespace

SceneTimeline::SceneTimeline(const Stage& s) : stage(s) {
    eyes = std::make_unique<EyesIntro>(stage);
    credits = std::make_unique<Credits>(stage);
    fade = std::make_unique<ThresholdFade>(stage);
    story = std::make_unique<StoryScroller>(stage);
    stage.random.seed(showSeed);
    witches = std::make_unique<WitchFlock>(stage);
    fire = std::make_unique<Fire>(stage);
}

SceneTimeline::~SceneTimeline() = default;

int SceneTimeline::sceneAt(Sint32 demoTime) {
    // The bounds are compared as floats with the demo time converted to
    // float: every bound is exact, and so is every demo time below 2^24 ms
    // (4.6 hours); a later one rounds to a float that still lies above
    // every bound.
    const float t = static_cast<float>(demoTime);
    for (int i = 0; i < sceneCount - 1; ++i)
        if (t < static_cast<float>(script::scenes[i].end)) return i + 1;
    return sceneCount;
}

bool SceneTimeline::coin() { return stage.random.between(0, 1) != 0; }

void SceneTimeline::choiceA() {
    if (coin()) {
        BatSwarm(stage);
    } else {
        gfx::clearSurface(stage.screen, 255, 255, 255);
        witches->drawFrame();
    }
}

void SceneTimeline::choiceB() {
    if (coin()) {
        BatSwarm(stage);
    } else if (coin()) {
        gfx::clearSurface(stage.screen, 255, 255, 255);
        witches->drawFrame();
    }
}

void SceneTimeline::chickenCorpseOnCoin() {
    if (coin()) blitAt(stage.screen, stage.media.chickenCorpse, 0, 0);
}

void SceneTimeline::drawScene(Sint32 demoTime, Sint32 frameDelta) {
    switch (sceneAt(demoTime)) {
        case 1:
            gfx::clearSurface(stage.screen, 0, 0, 0);
            eyes->drawFrame(frameDelta);
            LightBeams::drawFrame(stage);
            break;
        case 2:
            fade->drawFrame(frameDelta);  // paints the whole screen
            eyes->drawFrame(frameDelta);
            LightBeams::drawFrame(stage);
            break;
        case 3:
            fade->drawFrame(frameDelta);
            HoveringBat(stage);
            LightBeams::drawFrame(stage);
            break;
        case 4:
            credits->drawTitle();  // starts from black
            LightBeams::drawFrame(stage);
            break;
        case 5:
            credits->drawCredits();  // starts from black
            LightBeams::drawFrame(stage);
            break;
        case 6:
            gfx::clearSurface(stage.screen, 255, 255, 255);
            witches->drawFrame();
            LightBeams::drawFrame(stage);
            break;
        case 7:
            story->drawFrame(frameDelta);  // paints the whole background
            fire->update();
            fire->composite();
            LightBeams::drawFrame(stage);
            break;
        case 8:
            BatSwarm(stage);  // starts with its backdrop
            LightBeams::drawFrame(stage);
            break;
        // Scenes 9 to 14 never draw the beams.
        case 9:
            choiceA();
            break;
        case 10:
            choiceA();
            ScreenFlicker(stage);
            break;
        case 11:
            choiceA();
            ScreenFlicker(stage);
            HoveringBat(stage);
            break;
        case 12:
            choiceB();
            ScreenFlicker(stage);
            HoveringBat(stage);
            chickenCorpseOnCoin();
            break;
        case 13:
            choiceB();
            chickenCorpseOnCoin();
            HoveringBat(stage);
            ScreenFlicker(stage);
            break;
        case 14:
            choiceB();
            chickenCorpseOnCoin();
            if (coin()) EndFlicker(stage);
            break;
        default:
            // No clear: the beams and their smear run over whatever the last
            // frame left, until the demo is ended.
            LightBeams::drawFrame(stage);
            break;
    }
}
