#include "shell/Demo.h"

#include "draw/Clock.h"
#include "draw/Gfx.h"
#include "effects/Stage.h"
#include "shell/DemoClock.h"
#include "shell/MediaCatalogue.h"
#include "shell/QuitSignal.h"
#include "shell/SceneTimeline.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int screenWidth = 640;   // pixels
constexpr int screenHeight = 480;  // pixels
constexpr int screenBits = 32;     // bits per pixel
constexpr const char* caption = "Murkwen Demo :: QUILMOR";
constexpr const char* musicPath = "Media/murkwen_music.ogg";

// The shell's state, alive from start-up until the process ends.
struct Shell {
    SDL_Surface* screen = nullptr;  // the video surface, owned by SDL
    Mix_Music* music = nullptr;     // the one track; null once released or when loading failed
    bool stopFlag = false;          // the frame loop may end once no music is playing
    DemoClock clock;                // startTicks and previousDemoTime
};

// Escape, window close or a signal: stop and release the music (only once)
// and close the audio device; the frame being drawn is still shown.
void quitRequest(Shell& shell) {
    shell.stopFlag = true;
    if (shell.music) {
        Mix_FreeMusic(shell.music);
        shell.music = nullptr;
    }
    Mix_CloseAudio();
}

void handleEvents(Shell& shell) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quitRequest(shell);
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) quitRequest(shell);
    }
    if (quitSignalled() && !shell.stopFlag) quitRequest(shell);
}

[[noreturn]] void shutdown(Shell& shell) {
    if (shell.music) {
        Mix_FreeMusic(shell.music);
        shell.music = nullptr;
    }
    Mix_CloseAudio();
    SDL_Quit();
    std::exit(1);
}

// The effects advance one step per frame, so the demo is only right when the
// flip waits for the display's refresh. SDL 1.2 over SDL 2 does not wait
// unless asked to; a user's own setting (0 runs unpaced) wins. The library
// reads the variable when it sets the video mode.
void askFlipToWaitForDisplay() {
    setenv("SDL12COMPAT_SYNC_TO_VBLANK", "1", /*overwrite=*/0);
}

}  // namespace

void runDemo() {
    static Shell shell;
    installQuitSignalHandler();
    // A reader of standard output that went away makes a write fail, which
    // the demo does not look at; it is no reason to die. Each progress line
    // leaves at once, also into a pipe or a file.
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        std::exit(1);
    }
    std::atexit(SDL_Quit);

    askFlipToWaitForDisplay();
    shell.screen = SDL_SetVideoMode(screenWidth, screenHeight, screenBits, SDL_FULLSCREEN);
    if (!shell.screen) {
        std::printf("Unable to set video: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_ShowCursor(SDL_DISABLE);

    // No audio device or no music: nothing is printed, start-up goes on, and
    // the frame loop ends before its first frame.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) < 0) shell.stopFlag = true;
    shell.music = Mix_LoadMUS(musicPath);
    if (!shell.music) shell.stopFlag = true;

    static MediaCatalogue media;
    media.loadPictures();
    std::printf("init classes ok\n");
    SDL_WM_SetCaption(caption, nullptr);

    static SdlClock clock;
    shell.clock.start(clock.ticks());
    gfx::updateOff();

    // Building the effects already counts as demo time: the first frame's
    // frameDelta covers it.
    static Stage stage{shell.screen, clock, media};
    static SceneTimeline timeline(stage);
    std::printf("init ok\n");

    // The fade drew the castle while it was built; it must never be shown.
    gfx::clearSurface(shell.screen, 0, 0, 0);
    Mix_PlayMusic(shell.music, 1);

    // No delay and no frame cap: the flip's wait for the display paces the loop.
    for (;;) {
        if (shell.stopFlag && !Mix_PlayingMusic()) break;
        handleEvents(shell);
        const FrameTime time = shell.clock.read(clock.ticks());
        timeline.drawScene(time.demoTime, time.frameDelta);
        SDL_Flip(shell.screen);
    }
    shutdown(shell);
}
