#include "shell/ShowLoop.h"

#include "show/Script.h"
#include "show/Show.h"

#include <utility>

ShowLoop::ShowLoop(Show& show, std::function<void()> reseed, std::function<void()> startMusic)
    : show(show), reseed(std::move(reseed)), startMusic(std::move(startMusic)) {}

bool ShowLoop::afterFrame(const FrameTime& frame) {
    if (frame.demoTime < script::showEnd) return false;
    reseed();
    show.restart();
    // Right after the clock restarts: the music's first sample and the
    // eyes' first frame leave together, as at start-up.
    startMusic();
    return true;
}
