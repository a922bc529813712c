#pragma once
// The show, as every player runs it: the native demo (shell/Demo.cpp) brings
// its window's screen, SDL's clock and a random source, starts the show once
// and then asks for frames; the capture tool, the web program, the tests and
// the benchmarks do the same through one off-screen player
// (show/OffscreenPlayer.h). The gentle mode lives here, for every player.
//
// Start-up, in this order (the players' own steps around it, such as the
// native demo's video mode, audio and caption, are theirs):
//  1. load the pictures of the media folder,
//  2. tell the player StartStep::picturesLoaded,
//  3. start the demo clock at the clock's reading,
//  4. switch off the drawing library's automatic screen updates,
//  5. build the effects in the timeline's fixed order (the random source is
//     re-seeded with a fixed value before the witches; the eyes draw from
//     whatever seed the player gave it before),
//  6. tell the player StartStep::effectsBuilt,
//  7. clear the screen, so the castle that the fade drew while it was built
//     is never shown.
// Building the effects already counts as demo time: the first frame's
// frameDelta covers it.
//
// The show touches no video mode, audio, timer or window of its own and
// prints nothing (the native demo prints its start-up lines at the steps);
// it draws into the screen it is given and reads the clock it is given. Only one
// Show may run at a time: the drawing library keeps global state.
#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "media/MediaCatalogue.h"
#include "show/DemoClock.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

class SceneTimeline;
struct Stage;

// The moments of the start-up at which a player may act (print, set a caption).
enum class StartStep {
    picturesLoaded,  // the pictures are loaded; the clock has not started
    effectsBuilt,    // every effect is built; the screen is not yet cleared
};

class Show {
public:
    // Draws from `random`, which the player has seeded (the native demo from
    // the time of day) and which must outlive the show; reads the pictures
    // and the fonts' glyph sheet from `mediaFolder` through `loader`.
    Show(RandomSource& random, const std::string& mediaFolder, PictureLoader loader = loadPictureFile);
    ~Show();
    Show(const Show&) = delete;
    Show& operator=(const Show&) = delete;

    // The gentle mode (show/GentleMode.h), at any time: before start() for
    // the first play, while one runs for the rest of it from the next frame
    // on, and for every play started after.
    void switchGentle(bool on);
    bool isGentle() const { return gentle; }

    // Start-up (above). `screen` (640 x 480 x 32) and `clock` must outlive
    // the show. Step 1 is skipped when loadPictures() has run.
    void start(SDL_Surface* screen, Clock& clock, const std::function<void(StartStep)>& onStep = {});

    // Step 1 of start-up on its own, before start(): a player may have the
    // pictures decoded on a thread of its own while it opens its window and
    // audio (decoding is most of the start-up's own work). Nothing else of
    // the show may run meanwhile. The loader is called on that thread, and
    // on `decoders` - 1 more of the show's own at once (MediaCatalogue).
    void loadPictures(int decoders = 1);

    // Starts the show again from the eyes, as start-up does from step 3 on
    // (clock, effects in their fixed order, cleared screen), with the pictures
    // already loaded; no step is reported. The player re-seeds the random
    // source first, as it did before start(), so that a new play starts as a
    // fresh start would. Only after start().
    void restart();

    // Starts the show again as restart() does, but with the clock reading
    // `demoTime` (milliseconds) now and the effects brought to where a viewer
    // who had watched from the start would find them there, in kind (see
    // SceneTimeline::prepareFor): a player's jump to a scene or a moment.
    // The frames then differ from a play from the start (the random numbers
    // fall otherwise); a demo time of 0 is restart() exactly.
    void restartAt(Sint32 demoTime);

    // Reads the clock once and draws the scene of that demo time into the
    // screen; the player shows it (flips) afterwards. Returns the demo time
    // and frameDelta of the frame.
    FrameTime drawFrame();

    // Loads the pictures that were missing at start-up and can now be read
    // (a player whose pictures arrive while the show runs, each by its time
    // in the script's firstDrawn()); returns how many came in. Between frames.
    int loadMissingPictures() { return catalogue.loadMissingPictures(); }

    const MediaCatalogue& media() const { return catalogue; }
    const SceneTimeline& timeline() const { return *scenes; }
    RandomSource& random() const { return randomSource; }

private:
    // Start-up from step 3 on: the part a restart repeats.
    void beginPlay(const std::function<void(StartStep)>& onStep);

    RandomSource& randomSource;
    MediaCatalogue catalogue;   // the pictures; they live until the process ends
    bool picturesLoaded = false;  // loadPictures() has run
    Clock* clock = nullptr;     // the player's clock, read once per frame
    bool gentle = false;        // the gentle mode: held random pictures, slower beams, no fast flashing
    DemoClock demoClock;        // demoTime and frameDelta from the clock's readings
    std::unique_ptr<Stage> stage;
    std::unique_ptr<SceneTimeline> scenes;
};
