#include "shell/Demo.h"

#include "draw/Clock.h"
#include "draw/RandomSource.h"
#include "draw/ScreenSize.h"
#include "media/MediaManifest.h"
#include "media/MusicCheck.h"
#include "process/QuitSignal.h"
#include "process/RegularFile.h"
#include "shell/Keys.h"
#include "shell/PictureFile.h"
#include "shell/ScreenFit.h"
#include "shell/SharpScale.h"
#include "shell/ShowLoop.h"
#include "shell/WholePixels.h"
#include "show/FramePacer.h"
#include "show/Show.h"
#include "show/WarningWords.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* caption = "Murkwen Demo :: QUILMOR";
constexpr const char* mediaFolder = media::folder;  // below the working directory
// The desktop entry's id: the window's class, which ties the window to the
// entry (its StartupWMClass) in docks and task lists.
constexpr const char* desktopId = "net.murkwen.Murkwen";

// The shell's state, alive from start-up until the process ends.
struct Shell {
    SDL_Surface* video = nullptr;   // the video surface, owned by SDL
    ScreenFit fit{};                // how the picture fills the display (shell/ScreenFit.h)
    std::unique_ptr<SharpScale> sharp;  // the copy of a sharp fit
    SDL_Surface* screen = nullptr;  // the 640 x 480 picture the show draws: the video surface
                                    // itself, or one of its own drawn into the video surface
    Mix_Music* music = nullptr;     // the one track; null once released or when loading failed
    bool audioOpen = false;         // the audio device is open and not yet closed
    bool stopFlag = false;          // the frame loop may end once no music is playing
} shell;

// Releases the music if it is still held and closes the audio device if it
// is still open: each happens once, however often it is asked for.
void releaseAudio(Shell& shell) {
    if (shell.music) {
        Mix_FreeMusic(shell.music);
        shell.music = nullptr;
    }
    if (shell.audioOpen) {
        Mix_CloseAudio();
        shell.audioOpen = false;
    }
}

// Escape, window close or a signal: stop and release the music and close the
// audio; the frame being drawn is still shown.
void quitRequest(Shell& shell) {
    shell.stopFlag = true;
    releaseAudio(shell);
}

// Escape or window close end the demo; G switches the show to the gentle
// mode at once, for good (the card before the show says so). Nothing else
// changes the show (shell/Keys.h).
void handleEvents(Shell& shell, Show& show) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const ShowAction action = showActionOf(event);
        if (action == ShowAction::quit) quitRequest(shell);
        if (action == ShowAction::gentle && !show.isGentle()) show.switchGentle(true);
    }
    if (quitSignalled() && !shell.stopFlag) quitRequest(shell);
}

// The picture onto the video surface by the fit; nothing to do when the
// picture is the video surface.
void drawPictureOnScreen(Shell& shell) {
    if (shell.fit.kind == FitKind::wholePixels) copyWholePixels(shell.screen, shell.video, shell.fit);
    if (shell.fit.kind == FitKind::sharp) shell.sharp->draw(shell.screen, shell.video);
}

// The pictures are decoded and prepared on a thread of their own while SDL
// opens the window and the audio. Decoding takes the longer, so that thread
// starts more to decode beside it, one a core in all (pictureDecoders()).
// The threads read nothing but the media files, make nothing but the
// pictures' surfaces and print nothing; the ones it starts inherit its held
// quit signals. The start-up goes on in its usual order once it is done
// (see runDemo).
class PictureLoading {
public:
    // Starts loading `show`'s pictures.
    void begin(Show& show) {
        thread = std::thread([&show, this] {
            // Quit signals go to the main thread, whose blocked calls they cut short.
            holdQuitSignals();
            try {
                show.loadPictures(pictureDecoders());
            } catch (...) {
                failure = std::current_exception();  // out of memory: thrown again by finish()
            }
        });
    }

    // Waits for the thread to end, if it still runs; rethrows what it threw.
    // Every way out of the process comes here first, so the thread never
    // runs while the process is taken down. After a quit request it finishes
    // the picture it is decoding and skips the rest.
    void finish() {
        if (!thread.joinable()) return;
        thread.join();
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

    // The demo's picture loader: none once a quit signal has come.
    static SDL_Surface* load(const char* path) {
        return quitSignalled() ? nullptr : loadRegularPictureFile(path, quitSignalled);
    }

private:
    std::thread thread;
    std::exception_ptr failure;  // what the thread threw
} pictureLoading;

// A quit signal ends the demo even when the main thread cannot come back to
// look at it: SDL 2 waits without limit for the window manager to show the
// window, and a window manager that is still starting (openbox, started
// together with the demo by a kiosk's session script) can drop that request,
// leaving the demo with no window to take Escape and deaf to the signal. The
// main thread normally ends within a frame; if it has not `grace` after the
// signal, a thread of its own ends the process with the same status. The
// kernel closes the audio device and the window.
void endSoonAfterQuitSignal() {
    static constexpr std::chrono::seconds grace{5};
    std::thread([] {
        // The signals go to the main thread, whose blocked calls they cut short.
        holdQuitSignals();
        waitForQuitSignal();
        std::this_thread::sleep_for(grace);
        std::fprintf(stderr, "murkwen: still running %d s after signal %d; ending now\n", int(grace.count()),
                     quitSignal());
        std::_Exit(1);
    }).detach();
}

// SDL itself is shut down once, by the SDL_Quit registered at start-up.
[[noreturn]] void shutdown(Shell& shell) {
    pictureLoading.finish();
    releaseAudio(shell);
    std::exit(1);
}

// Sets `name` in the environment unless the user set it already.
void setUnlessSet(const char* name, const char* value) {
#ifdef _WIN32
    if (!std::getenv(name)) _putenv_s(name, value);
#else
    setenv(name, value, /*overwrite=*/0);
#endif
}

// The effects advance one step per frame, so the demo is only right when the
// flip waits for the display's refresh. SDL 1.2 over SDL 2 does not wait
// unless asked to; a user's own setting (0 runs unpaced) wins. The library
// reads the variable when it sets the video mode.
void askFlipToWaitForDisplay() {
    setUnlessSet("SDL12COMPAT_SYNC_TO_VBLANK", "1");
}

// The window's class, which SDL reads when its video starts (a user's own
// class wins).
void nameWindowForTheDesktop() {
    setUnlessSet("SDL_VIDEO_X11_WMCLASS", desktopId);
    setUnlessSet("SDL_VIDEO_WAYLAND_WMCLASS", desktopId);
}

// The window's icon, read by SDL when it makes the window: the generated one
// (MURKWEN_WINDOW_ICON: where the package installs it, or the build's icons
// folder; the Windows build has none); without it the window has none, and
// the demo runs on. Kept to the end: SDL may keep using it.
void giveWindowItsIcon() {
#ifdef MURKWEN_WINDOW_ICON
    if (SDL_Surface* icon = loadRegularPictureFile(MURKWEN_WINDOW_ICON, quitSignalled)) SDL_WM_SetIcon(icon, nullptr);
#endif
}

// A switch the viewer sets in the environment: on for any value but empty
// or 0. MURKWEN_GENTLE plays the gentle mode, without the fast flashing
// (show/GentleMode.h); MURKWEN_LOOP plays the show again and again
// (shell/ShowLoop.h); MURKWEN_WARNING shows the warning card first.
bool switchedOn(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

// A quit signal during start-up ends it at the next step (SDL's start, the
// window, the audio, each picture, the effects): loading 22 large pictures
// takes seconds. A step that was waiting on a file or device when the
// signal came has been cut short.
void endIfQuitSignalled() {
    if (quitSignalled()) shutdown(shell);
}

// New frames a second at most: the viewer's MURKWEN_MAX_FPS (0: none), else
// none when the viewer switched off the wait for the display
// (SDL12COMPAT_SYNC_TO_VBLANK=0, as fast as the machine draws), else the
// pace the effects are designed for. A value that is not a ceiling is
// reported and ignored: a mistyped setting is no reason to miss the show.
int frameCeiling() {
    if (const char* asked = std::getenv("MURKWEN_MAX_FPS")) {
        if (const auto ceiling = parseFrameCeiling(asked)) return *ceiling;
        std::fprintf(stderr, "murkwen: MURKWEN_MAX_FPS must be a whole number from 0 (no limit) to %d, not \"%s\"; ignored\n",
                     FramePacer::highestCeiling, asked);
    }
    const char* sync = std::getenv("SDL12COMPAT_SYNC_TO_VBLANK");
    if (sync && std::string(sync) == "0") return 0;
    return FramePacer::defaultCeiling;
}

// Milliseconds on the steady clock, to the fraction: the pacer places frames
// between refreshes a few milliseconds apart.
double steadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Sleeps (no spinning) until `whenMs` on steadyMs()'s clock; false when that
// time has already come.
bool sleepUntil(double whenMs) {
    const double now = steadyMs();
    if (whenMs <= now) return false;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(whenMs - now));
    return true;
}

// The card before the flashing show, for the launcher's MURKWEN_WARNING=1
// (the desktop entry's main action): the warning, how long the show is and
// when it flashes (tools/mediagen/pictures/WarningCard.h), for
// warning::cardMs or until Space or Enter. G starts the gentle show at once;
// Escape, closing the window or a quit signal end the demo, with nothing
// printed. Returns true when the viewer chose the gentle show. A card that
// cannot be read is reported, and the show starts without it.
bool showWarningCard(Shell& shell) {
    SDL_Surface* card = loadRegularPictureFile(MURKWEN_WARNING_CARD, quitSignalled);
    endIfQuitSignalled();
    if (!card) {
        std::fprintf(stderr, "murkwen: cannot read the warning card %s; starting without it\n", MURKWEN_WARNING_CARD);
        return false;
    }
    SDL_BlitSurface(card, nullptr, shell.screen, nullptr);
    SDL_FreeSurface(card);
    drawPictureOnScreen(shell);
    SDL_WM_SetCaption(caption, nullptr);
    const Uint32 shown = SDL_GetTicks();
    for (;;) {
        // Shown again and again: a window that a window manager maps late,
        // or that was covered, gets the card too.
        SDL_Flip(shell.video);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (cardActionOf(event)) {
                case CardAction::quit:
                    shutdown(shell);
                case CardAction::start:
                    return false;
                case CardAction::startGently:
                    return true;
                case CardAction::none:
                    break;
            }
        }
        endIfQuitSignalled();
        if (SDL_GetTicks() - shown >= Uint32(warning::cardMs)) return false;
        SDL_Delay(40);
    }
}

// The music read whole from `file` (which it closes) and checked before the
// mixer sees a byte of it: a header claiming a sample rate of 2^31 - 1 made
// the mixer's decoder write past its buffers. The mixer then plays these
// very bytes, kept for the whole run (the loop plays them again). Null when
// the show cannot play them (`refused`, whatever the audio device) or the
// mixer cannot load them, with `why`.
Mix_Music* loadCheckedMusic(SDL_RWops* file, std::string& why, bool& refused) {
    static std::vector<unsigned char> bytes;
    bytes.clear();
    unsigned char block[65536];
    for (int got; bytes.size() <= media::largestMusicFile && (got = SDL_RWread(file, block, 1, sizeof block)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    SDL_RWclose(file);
    media::MusicFormat format;
    why = bytes.size() > media::largestMusicFile
              ? "it is larger than " + std::to_string(media::largestMusicFile >> 20) + " MB"
              : media::musicProblem(bytes.data(), bytes.size(), format);
    refused = !why.empty();
    if (refused) return nullptr;
    // As Mix_LoadMUS reads a file named *.ogg.
    Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), MUS_OGG, /*freesrc=*/1);
    if (!music) why = Mix_GetError();
    return music;
}

}  // namespace

void runDemo() {
    static RandomSource random;  // the show's generator, the same in every player
    // A reader of standard output that went away makes a write fail, which
    // the demo does not look at; it is no reason to die. Each progress line
    // leaves at once, also into a pipe or a file.
#ifdef SIGPIPE  // Windows has no SIGPIPE: a write there just fails
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    // Windows' C library buffers a line-buffered stream fully: unbuffered
    // there, each line reaches stdout.txt (SDL's WinMain sends it there)
    // as it is printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
#else
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
#endif

    endSoonAfterQuitSignal();
    // The eyes draw from this seed; everything after them from the show's own.
    random.seed(static_cast<unsigned>(std::time(nullptr)));
    nameWindowForTheDesktop();
    static Show show(random, mediaFolder, PictureLoading::load);
    pictureLoading.begin(show);
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        pictureLoading.finish();
        std::exit(1);
    }
    std::atexit(SDL_Quit);
    endIfQuitSignalled();

    const int ceiling = frameCeiling();
    askFlipToWaitForDisplay();
    giveWindowItsIcon();
    // Before the first video mode SDL tells the desktop's size.
    const SDL_VideoInfo* display = SDL_GetVideoInfo();
    shell.fit = fitScreen(display ? display->current_w : 0, display ? display->current_h : 0);
    shell.video = SDL_SetVideoMode(shell.fit.videoWidth, shell.fit.videoHeight, screenBitsPerPixel, SDL_FULLSCREEN);
    shell.screen = shell.video;
    if (shell.video && shell.fit.kind != FitKind::asIs) {
        SDL_FillRect(shell.video, nullptr, 0);  // the borders, black for good
        if (shell.fit.kind == FitKind::sharp) shell.sharp = std::make_unique<SharpScale>(shell.fit);
        const SDL_PixelFormat* f = shell.video->format;
        shell.screen = SDL_CreateRGBSurface(SDL_SWSURFACE, pictureWidth, pictureHeight, screenBitsPerPixel, f->Rmask,
                                            f->Gmask, f->Bmask, f->Amask);
    }
    if (!shell.screen) {
        std::printf("Unable to set video: %s\n", SDL_GetError());
        pictureLoading.finish();
        std::exit(1);
    }
    SDL_ShowCursor(SDL_DISABLE);
    endIfQuitSignalled();

    // No audio device or no music: start-up goes on, and the frame loop ends
    // before its first frame (the show is not played without its music).
    // One line on standard error says which and why; standard output keeps
    // its three lines. A music that cannot load for want of a device is the
    // device's fault, said once.
    shell.audioOpen = Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) >= 0;
    if (!shell.audioOpen) {
        shell.stopFlag = true;
        std::fprintf(stderr, "murkwen: cannot open the audio device: %s (SDL_AUDIODRIVER=dummy plays without sound)\n",
                     Mix_GetError());
    }
    const std::string musicPath = std::string(mediaFolder) + "/" + media::musicFile;
    errno = 0;
    SDL_RWops* musicFile = openRegularFile(musicPath.c_str());
    const int openError = errno;
    std::string why;
    bool refused = false;
    shell.music = musicFile ? loadCheckedMusic(musicFile, why, refused) : nullptr;
    if (!shell.music) {
        shell.stopFlag = true;
        if (!musicFile) why = openError ? std::strerror(openError) : "not a regular file";
        // A music the show cannot play is said whatever the device.
        if (shell.audioOpen || refused)
            std::fprintf(stderr, "murkwen: cannot load the music %s: %s\n", musicPath.c_str(), why.c_str());
    }
    endIfQuitSignalled();

    // The card comes only before a show that will be played, and flashes.
    bool gentle = switchedOn("MURKWEN_GENTLE");
    if (switchedOn("MURKWEN_WARNING") && !gentle && !shell.stopFlag) gentle = showWarningCard(shell);

    pictureLoading.finish();
    endIfQuitSignalled();

    static SdlClock clock;
    show.switchGentle(gentle);
    show.start(
        shell.screen, clock,
        [](StartStep step) {
            endIfQuitSignalled();
            if (step == StartStep::picturesLoaded) {
                std::printf("loading images ok\n");
                std::printf("init classes ok\n");
                SDL_WM_SetCaption(caption, nullptr);
            } else {
                std::printf("init ok\n");
            }
        });
    Mix_PlayMusic(shell.music, 1);

    const bool looping = switchedOn("MURKWEN_LOOP");
    ShowLoop loop(
        show, [] { random.seed(static_cast<unsigned>(std::time(nullptr))); },
        [] { Mix_PlayMusic(shell.music, 1); });

    // The flip waits for the display. On a display faster than the ceiling
    // the pacer says how long to sleep between drawing a frame and flipping
    // it, so that the flip lands on the refresh the frame is due at; drawing
    // first leaves the sleep alone between the two refreshes.
    FramePacer pacer(ceiling);
    for (;;) {
        if (shell.stopFlag && !Mix_PlayingMusic()) break;
        handleEvents(shell, show);
        const FrameTime frame = show.drawFrame();
        drawPictureOnScreen(shell);
        const bool waited = ceiling > 0 && sleepUntil(pacer.nextFlipStart());
        SDL_Flip(shell.video);
        if (ceiling > 0) pacer.frameShown(steadyMs(), waited);
        if (looping && !shell.stopFlag) loop.afterFrame(frame);
    }
    shutdown(shell);
}
