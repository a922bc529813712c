// The native demo's start-up, the part of it that is ours: from the moment
// the demo sets its pictures loading to its "init ok" line, as runDemo
// (shell/Demo.cpp) does it. The 22 pictures are decoded (by as many threads
// as the demo uses) and prepared while the main thread opens the audio
// (SDL's dummy driver, so that no device's own delay counts) and the music;
// once both are done come "loading images ok" and "init classes ok", then
// the effects are built, then "init ok".
//
// Left out, because they are not ours and no change of ours moves them: the
// loading and linking of the program's libraries, SDL's start and the video
// mode, which run beside the pictures in the demo. bench/measure_startup.py
// measures the real program from its exec to its first frame, those included.
//
// Goal on an idle machine: "init ok" within 0.15 s of the exec, so this part
// well within that. Each repetition is one start-up (the time column, real
// time); the counters split it:
//   pictures  decoding and preparing the pictures, on their thread, ms
//   audio     opening the audio and the music, on the main thread, ms
//   lines     when "loading images ok" and "init classes ok" are printed, ms
//   effects   building the effects, after the lines, ms
// Needs the generated media folder (MURKWEN_MEDIA_DIR, or the folder the
// build generates); without it the benchmark says so and skips.
#include "media/MediaManifest.h"
#include "process/RegularFile.h"
#include "shell/PictureFile.h"
#include "show/OffscreenPlayer.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moment = std::chrono::steady_clock::time_point;

double msBetween(Moment from, Moment to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

// The demo's picture loader: SDL_image, from regular files only.
SDL_Surface* loadPicture(const char* path) { return loadRegularPictureFile(path); }

// Where the moments of one start-up fell, ms after the pictures were set loading.
struct StartTimes {
    double pictures = 0;  // the picture thread done
    double audio = 0;     // the audio and the music open
    double lines = 0;     // the first two start-up lines due
    double initOk = 0;    // the effects built: "init ok" due
};

// One start-up as the demo's, into a fresh show; false when the audio or the
// music could not be opened.
bool startOnce(StartTimes& times) {
    OffscreenPlayer player(buildpaths::benchMediaFolder(), loadPicture);

    const Moment begin = std::chrono::steady_clock::now();
    Moment picturesDone;
    std::thread pictures([&] {
        player.show().loadPictures(pictureDecoders());
        picturesDone = std::chrono::steady_clock::now();
    });
    // The demo opens SDL's audio with its video; here the audio alone.
    bool audioOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) >= 0;
    SDL_RWops* file = openRegularFile((std::string(buildpaths::benchMediaFolder()) + "/" + media::musicFile).c_str());
    Mix_Music* music = file ? Mix_LoadMUSType_RW(file, MUS_OGG, /*freesrc=*/1) : nullptr;
    const Moment audioDone = std::chrono::steady_clock::now();
    pictures.join();

    Moment linesDue, effectsBuilt;
    player.begin(1, 0, [&](StartStep step) {
        (step == StartStep::picturesLoaded ? linesDue : effectsBuilt) = std::chrono::steady_clock::now();
    });
    times = {msBetween(begin, picturesDone), msBetween(begin, audioDone), msBetween(begin, linesDue),
             msBetween(begin, effectsBuilt)};

    if (music) Mix_FreeMusic(music);
    if (audioOpen) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return audioOpen && music;
}

// The pictures of every start-up stay in memory to the end of the process
// (a prepared picture is never given back, draw/PreparedBlit.h), some 30 MB
// a start: the library's choice of iterations, a few at most, keeps it small.
void StartUp(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/1);
    testsupport::ensureSdl();
    const std::string probe = std::string(buildpaths::benchMediaFolder()) + "/" + media::musicFile;
    if (SDL_RWops* file = openRegularFile(probe.c_str())) {
        SDL_RWclose(file);
    } else {
        state.SkipWithError(("no generated media in " + std::string(buildpaths::benchMediaFolder())).c_str());
        return;
    }
    // The first start-up in a process also loads the decoders' libraries:
    // not counted, as the demo's own start pays for that before its main().
    static bool warm = false;
    if (!warm) {
        StartTimes ignored;
        startOnce(ignored);
        warm = true;
    }

    StartTimes sum;
    for (auto _ : state) {
        StartTimes times;
        if (!startOnce(times)) {
            state.SkipWithError("the audio or the music could not be opened");
            return;
        }
        state.SetIterationTime(times.initOk / 1000);
        sum.pictures += times.pictures;
        sum.audio += times.audio;
        sum.lines += times.lines;
        sum.initOk += times.initOk;
    }
    using benchmark::Counter;
    state.counters["pictures"] = Counter(sum.pictures, Counter::kAvgIterations);
    state.counters["audio"] = Counter(sum.audio, Counter::kAvgIterations);
    state.counters["lines"] = Counter(sum.lines, Counter::kAvgIterations);
    state.counters["effects"] = Counter(sum.initOk - sum.lines, Counter::kAvgIterations);
}

double minOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maxOf(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

BENCHMARK(StartUp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf)
    ->ComputeStatistics("max", maxOf);

}  // namespace
