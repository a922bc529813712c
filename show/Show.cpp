#include "show/Show.h"

#include "draw/Gfx.h"
#include "effects/Stage.h"
#include "show/SceneTimeline.h"

Show::Show(RandomSource& random, const std::string& mediaFolder, PictureLoader loader) : randomSource(random) {
    catalogue.folder = mediaFolder;
    catalogue.loader = loader;
}

// The effects draw into the screen and read the catalogue: they go first.
Show::~Show() {
    scenes.reset();
    stage.reset();
}

void Show::start(SDL_Surface* screen, Clock& playerClock, const std::function<void(StartStep)>& onStep) {
    if (!picturesLoaded) loadPictures();
    if (onStep) onStep(StartStep::picturesLoaded);
    clock = &playerClock;
    stage.reset(new Stage{screen, *clock, catalogue, randomSource});
    beginPlay(onStep);
}

void Show::loadPictures(int decoders) {
    catalogue.loadPictures(decoders);
    picturesLoaded = true;
}

void Show::restart() {
    // The castle's fade copies the screen with the castle drawn over it when
    // it is built: it must find the screen as a fresh start leaves it, black,
    // not holding the last play's closing beams.
    gfx::clearSurface(stage->screen, 0, 0, 0);
    beginPlay({});
}

void Show::restartAt(Sint32 demoTime) {
    restart();
    if (demoTime <= 0) return;
    scenes->prepareFor(demoTime);
    demoClock.startAt(clock->ticks(), demoTime);
}

void Show::switchGentle(bool on) {
    gentle = on;
    if (scenes) scenes->setGentle(on);
}

void Show::beginPlay(const std::function<void(StartStep)>& onStep) {
    demoClock.start(clock->ticks());
    gfx::updateOff();
    scenes.reset();  // the previous play's effects go before the new ones are built
    scenes.reset(new SceneTimeline(*stage, gentle));
    if (onStep) onStep(StartStep::effectsBuilt);
    gfx::clearSurface(stage->screen, 0, 0, 0);
}

FrameTime Show::drawFrame() {
    const FrameTime time = demoClock.read(clock->ticks());
    scenes->drawScene(time.demoTime, time.frameDelta);
    return time;
}
