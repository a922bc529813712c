/*
 * Renders a song, masters it, encodes it as Ogg Vorbis and puts the bytes in a file, reporting on
 * standard output. writeMusic drives the chain: makeMusic fills one buffer and masters it in
 * place, and the encoder then reads that buffer. The limiter statistics come from the mastering
 * report and are printed once the file is written.
 */
#include "music/Music.h"

#include "common/AtomicFile.h"
#include "music/Analysis.h"
#include "music/OggWriter.h"
#include "music/Renderer.h"
#include "music/Synth.h"

#include "show/Script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace mediagen {

namespace {

// Progress as one line that rewrites itself on a terminal, or as a line per
// tenth in a log.
class ProgressLine {
public:
    explicit ProgressLine(const char* label) : label(label), terminal(isatty(fileno(stdout))) {}
    void operator()(double fraction) {
        // Rounded to the nearest percent: 0.347 gives int(35.2) = 35.
        const int percent = int(fraction * 100.0 + 0.5);
        if (terminal) {
            if (percent == shown) return;
            std::printf("\rmusic: %s %3d%%", label, percent);
            // The early return above keeps a repeated 100% from ending the line twice.
            if (percent >= 100) std::printf("\n");
        } else {
            // Integer division compares tenths: after 30, 35 is skipped (3 == 3) and 40 is
            // printed.
            if (percent / 10 == shown / 10) return;
            std::printf("music: %s %3d%%\n", label, percent);
        }
        shown = percent;
        std::fflush(stdout);
    }

private:
    const char* label;   // what is in progress
    bool terminal;       // stdout is a terminal
    // Far enough below zero that 0% counts as new in both modes.
    int shown = -100;    // last percentage printed
};

}  // namespace

MasteredMusic makeMusic(const Song& song, const std::function<void(double)>& progress) {
    MasteredMusic music;
    music.audio = renderSong(song, progress);
    // Progress has already reached 1.0 here; mastering reports none of its own.
    music.mastering = masterBuffer(music.audio, musicLufs, musicCeilingDbtp, musicHighPassHz);
    return music;
}

void writeMusic(const std::string& path) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    const Song& song = murkwenSong();
    const auto renderStart = Clock::now();
    ProgressLine renderProgress("rendering");
    // std::ref keeps the last percentage in this one object, however often the std::function is
    // copied.
    const MasteredMusic music = makeMusic(song, std::ref(renderProgress));
    const StereoBuffer& audio = music.audio;
    const double renderSeconds = seconds(renderStart);
    const auto encodeStart = Clock::now();
    ProgressLine encodeProgress("encoding ");
    const std::vector<unsigned char> bytes = encodeOggVorbis(audio, musicVorbisQuality, std::ref(encodeProgress));
    writeFileAtomically(path, bytes);
    const std::vector<float>& cut = music.mastering.cutDb;
    // A silent mix leaves masterBuffer before any cuts are recorded, so the list can be empty.
    const float deepestCut = cut.empty() ? 0.0f : *std::max_element(cut.begin(), cut.end());
    std::printf("music: mastered to %.1f LUFS (%+.1f dB, the limiter cuts at most %.1f dB)\n", music.mastering.lufs,
                music.mastering.gainDb, deepestCut);
    std::printf("music: the limiter's cut per beat, median / deepest (dB), scene by scene:");
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        const double to = scene == script::sceneCount ? script::musicEnd / 1000.0 : script::endOf(scene) / 1000.0;
        // Script times are milliseconds, hence the divisions; a beat is four rows.
        const BeatCuts cuts = beatCuts(cut, script::startOf(scene) / 1000.0, to, 4 * song.rowSeconds);
        // On a tie std::max returns its first argument, so a median of -0.0 prints as 0.0.
        std::printf(" %d: %.1f/%.1f (%.1f s)", scene, std::max(0.0, cuts.medianDb), cuts.deepestDb, cuts.deepestAt);
    }
    std::printf("\n");
    std::printf("music: %s, %.1f s of sound, %zu bytes (rendered in %.1f s, encoded in %.1f s)\n", path.c_str(),
                double(audio.left.size()) / sampleRate, bytes.size(), renderSeconds, seconds(encodeStart));
}

}  // namespace mediagen
