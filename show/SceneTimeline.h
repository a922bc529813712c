#pragma once
// The demo's script: fifteen scenes on a fixed table of time bounds. Every
// frame the timeline picks the scene for the current demo time and calls the
// effects of that scene in their fixed order, with coin flips in the late
// scenes. It only schedules: every pixel is drawn by an effect (effects/),
// and it keeps no state of its own: the scene follows from `demoTime` alone
// and every coin is flipped afresh. The effects keep theirs (the witches'
// places, the fade's threshold, the fire's heat), and the gentle mode its
// held choices (show/GentleMode.h).
//
// The timeline draws into the stage's surface and touches neither the video
// mode nor the audio, so the capture tool and the tests can run the whole
// show off-screen on a fixed clock.
#include "effects/Backdrops.h"
#include "effects/Stage.h"
#include "effects/WitchFlock.h"
#include "show/GentleMode.h"

#include <SDL.h>

#include <memory>

class Credits;
class EyesIntro;
class GentleBeams;
class ThresholdFade;
class StoryScroller;
class Fire;

class SceneTimeline {
public:
    static constexpr int sceneCount = 15;

    // Builds the effect objects in their fixed order: the eyes (whose places
    // come from the random source's time-of-day seed), the credits, the fade
    // (which draws the castle onto the screen), the story; then the random
    // source is re-seeded with a fixed value, so the witches built next start
    // alike in every run; the fire last.
    // `gentle`: the gentle mode (show/GentleMode.h).
    explicit SceneTimeline(const Stage& stage, bool gentle = false);
    ~SceneTimeline();

    // The scene (1 to 15) that `demoTime` (milliseconds) falls in. Each scene
    // includes its lower bound and excludes its upper one.
    static int sceneAt(Sint32 demoTime);

    // Draws the scene of `demoTime` into the stage's screen; the caller flips.
    // `frameDelta` (milliseconds since the previous frame) goes to the
    // effects that follow the frame time.
    void drawScene(Sint32 demoTime, Sint32 frameDelta);

    // Switches the gentle mode (show/GentleMode.h) from the next frame on.
    void setGentle(bool on);

    // Brings the effects, freshly built, to where a viewer who had watched
    // from demo time 0 at 60 frames a second would find them at `demoTime`,
    // in kind rather than frame for frame: the eyes shown and fled, the fade's
    // threshold, the story's scroll, the witches' flight and the fire's heat
    // as they would stand, and for the closing scene a late frame under the
    // beams. The effects that step once a frame are stepped cheaply without
    // their drawing; the random numbers they draw fall otherwise than in a
    // play from the start. Leaves the screen in any state: the next
    // drawScene() paints it (the closing scene over what this left).
    void prepareFor(Sint32 demoTime);

    // The flock as it stands, for tests and tools that follow the witches.
    const WitchFlock& witchFlock() const { return *witches; }

private:
    // One coin flip: one draw of 0 or 1 from the stage's random source.
    bool coin();
    // Bats (heads) or white with the witches (tails).
    void choiceA(Sint32 demoTime);
    // Bats (heads), or a second coin: white with the witches, or nothing
    // new, so the screen keeps what the previous frame left.
    void choiceB(Sint32 demoTime);
    // Draws the backdrop shown for the one the coins chose (`fresh`); the
    // witches move whenever the coins chose them, as their moves draw numbers.
    void drawBackdrop(Sint32 demoTime, Backdrop fresh);
    void chickenCorpseOnCoin(Sint32 demoTime);
    void screenFlicker(Sint32 demoTime);
    // Scene 14's last coin and, on heads, the end flicker.
    void endFlickerOnCoin(Sint32 demoTime);

    Stage stage;  // where and with what the scenes draw

    // The stateful effects, built once in the constructor and held for the
    // life of the timeline.
    std::unique_ptr<EyesIntro> eyes;
    std::unique_ptr<Credits> credits;
    std::unique_ptr<ThresholdFade> fade;
    std::unique_ptr<StoryScroller> story;
    std::unique_ptr<WitchFlock> witches;
    std::unique_ptr<Fire> fire;
    std::unique_ptr<GentleBeams> gentleBeams;  // the gentle mode's closing beams; null in the default show

    gentle::ShownChoices shown;  // what the random choices show, in this play's mode
};
