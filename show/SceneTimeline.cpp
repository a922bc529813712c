#include "show/SceneTimeline.h"

#include "effects/Backdrops.h"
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

#include <algorithm>

namespace {

static_assert(script::sceneCount == SceneTimeline::sceneCount);

// Everything after the eyes draws from this seed, so the show is the same in
// every run from the third scene on.
constexpr unsigned showSeed = 244243;

}  // namespace

SceneTimeline::SceneTimeline(const Stage& s, bool gentleMode) : stage(s), shown(gentleMode) {
    eyes = std::make_unique<EyesIntro>(stage);
    credits = std::make_unique<Credits>(stage);
    fade = std::make_unique<ThresholdFade>(stage);
    story = std::make_unique<StoryScroller>(stage);
    stage.random.seed(showSeed);
    witches = std::make_unique<WitchFlock>(stage);
    fire = std::make_unique<Fire>(stage);
    if (gentleMode) gentleBeams = std::make_unique<GentleBeams>(stage);
}

SceneTimeline::~SceneTimeline() = default;

void SceneTimeline::setGentle(bool on) {
    shown.setGentle(on);
    if (on && !gentleBeams) gentleBeams = std::make_unique<GentleBeams>(stage);
}

void SceneTimeline::prepareFor(Sint32 demoTime) {
    // The frames a 60 Hz play would have drawn before `demoTime` (16 or 17 ms
    // apart), with what each leaves behind in the effects that keep state.
    // Only the eyes draw (a few small pictures); the fade and the story
    // follow the time summed, so each is handed it in one frame at the end.
    // The fire burns at its full height after some 25 updates (its heat
    // climbs all its rows in each, held back by each cell's own last value);
    // more would only cost.
    constexpr int fireWarmUp = 30;
    const int target = sceneAt(demoTime);
    Sint32 fadeTime = 0, storyTime = 0;
    int fireUpdates = 0;
    Sint32 previous = 0;
    for (long long k = 1;; ++k) {
        const Sint32 t = static_cast<Sint32>(k * 1000 / 60);
        // Nothing steps in the closing scene: its frames are drawn below.
        if (t >= demoTime || t >= script::startOf(sceneCount)) break;
        const Sint32 delta = t - previous;
        previous = t;
        switch (sceneAt(t)) {
            case 1:
            case 2:
                if (target <= 2) eyes->drawFrame(delta);  // never seen after scene 2
                if (sceneAt(t) == 2) fadeTime += delta;
                break;
            case 3: fadeTime += delta; break;
            case 6: witches->step(); break;
            case 7:
                storyTime += delta;
                ++fireUpdates;
                break;
            case 9:
            case 10:
            case 11:
                if (!coin()) witches->step();  // as choice A's tails
                break;
            case 12:
            case 13:
            case 14:
                if (!coin() && coin()) witches->step();  // as choice B's witches
                break;
            default: break;
        }
    }
    // The fade and the fire show only in their own scenes: past them, their
    // state is never seen again and costs nothing to leave.
    if (fadeTime > 0 && target <= 3) fade->drawFrame(fadeTime);
    if (storyTime > 0 && target == 7) {
        story->drawFrame(storyTime);
        for (int i = 0; i < std::min(fireUpdates, fireWarmUp); ++i) fire->update();
    }
    // The closing scene smears what the last mixed frame left; some 120
    // frames of it (the smear moves 3 to 10 pixels a frame) have carried the
    // picture across the screen, and more look alike.
    if (target == sceneCount) {
        constexpr int closingWarmUp = 120;
        drawScene(script::startOf(sceneCount) - 1, 0);
        const long long closingFrames = (demoTime - script::startOf(sceneCount)) * 60LL / 1000;
        for (long long i = 0; i < std::min<long long>(closingFrames, closingWarmUp); ++i) drawScene(demoTime, 0);
    }
}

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

void SceneTimeline::drawBackdrop(Sint32 demoTime, Backdrop fresh) {
    const Backdrop backdrop = shown.backdrop(demoTime, fresh);
    if (backdrop == Backdrop::bats) BatSwarm(stage);
    if (backdrop == Backdrop::witches) {
        WhiteSky(stage);
        witches->draw(shown.witches(demoTime, witches->places()));
    }
    if (fresh == Backdrop::witches) witches->step();
}

void SceneTimeline::choiceA(Sint32 demoTime) { drawBackdrop(demoTime, coin() ? Backdrop::bats : Backdrop::witches); }

void SceneTimeline::choiceB(Sint32 demoTime) {
    Backdrop fresh = Backdrop::bats;
    if (!coin()) fresh = coin() ? Backdrop::witches : Backdrop::keep;
    drawBackdrop(demoTime, fresh);
}

void SceneTimeline::chickenCorpseOnCoin(Sint32 demoTime) {
    if (shown.corpse(demoTime, coin())) ChickenCorpse(stage);
}

void SceneTimeline::screenFlicker(Sint32 demoTime) {
    drawOverlay(stage, shown.flicker(demoTime, chooseScreenFlicker(stage.random)));
}

void SceneTimeline::endFlickerOnCoin(Sint32 demoTime) {
    const Overlay fresh = coin() ? chooseEndFlicker(stage.random) : Overlay::none;
    drawOverlay(stage, shown.endFlicker(demoTime, fresh));
}

void SceneTimeline::drawScene(Sint32 demoTime, Sint32 frameDelta) {
    switch (sceneAt(demoTime)) {
        case 1:
            Darkness(stage);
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
            credits->drawTitle(shown.title(demoTime, credits->chooseTitle()));  // starts from black
            LightBeams::drawFrame(stage);
            break;
        case 5: {
            const Credits::TitleChoices title = credits->chooseTitle();
            const Credits::CreditChoices names = credits->chooseCredits();
            credits->drawCredits(shown.title(demoTime, title), shown.credits(demoTime, names));  // starts from black
            LightBeams::drawFrame(stage);
            break;
        }
        case 6:
            WhiteSky(stage);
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
            choiceA(demoTime);
            break;
        case 10:
            choiceA(demoTime);
            screenFlicker(demoTime);
            break;
        case 11:
            choiceA(demoTime);
            screenFlicker(demoTime);
            HoveringBat(stage);
            break;
        case 12:
            choiceB(demoTime);
            screenFlicker(demoTime);
            HoveringBat(stage);
            chickenCorpseOnCoin(demoTime);
            break;
        case 13:
            choiceB(demoTime);
            chickenCorpseOnCoin(demoTime);
            HoveringBat(stage);
            screenFlicker(demoTime);
            break;
        case 14:
            choiceB(demoTime);
            chickenCorpseOnCoin(demoTime);
            endFlickerOnCoin(demoTime);
            break;
        default:
            // No clear: the beams and their smear run over whatever the last
            // frame left, until the demo is ended.
            if (shown.isGentle())
                gentleBeams->drawFrame();
            else
                LightBeams::drawFrame(stage);
            break;
    }
}
