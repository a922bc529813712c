// The media generator's parts: the song fits the script, patterns play the
// notes they spell on the rows they stand on, and the mastering holds its
// loudness and ceiling.
#include "music/Renderer.h"
#include "music/Song.h"
#include "music/Synth.h"
#include "show/Script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace mediagen {
namespace {

// Where the show changes its content, in seconds: the start of every scene
// of the script but the third, into which the castle's fade runs on from the
// second without a cut, and the music with it.
std::vector<double> sceneBounds() {
    std::vector<double> bounds;
    for (int scene = 2; scene <= script::sceneCount; ++scene)
        if (scene != 3) bounds.push_back(script::startOf(scene) / 1000.0);
    return bounds;
}

TEST(SongTiming, SectionsChangeExactlyAtTheSceneBounds) {
    const Song& song = murkwenSong();
    std::vector<double> starts;
    long rows = 0;
    for (const Section& section : song.sections) {
        starts.push_back(rows * song.rowSeconds);
        rows += section.rows;
    }
    for (double bound : sceneBounds())
        EXPECT_NE(std::find(starts.begin(), starts.end(), bound), starts.end()) << "no section starts at " << bound;
    const double seconds = rows * song.rowSeconds + song.tailSeconds;
    EXPECT_GE(seconds, 185.0);
    EXPECT_LE(seconds, 200.0);
    EXPECT_NO_THROW(validateSong(song));
}

TEST(SongTiming, UnknownPatternsAndTracksAreNamed) {
    Song song = murkwenSong();
    song.sections[0].orders.push_back({"bell", {"noSuchPattern"}});
    try {
        validateSong(song);
        FAIL() << "an unknown pattern must be refused";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("noSuchPattern"), std::string::npos);
    }
    song = murkwenSong();
    song.sections[0].orders.push_back({"theremin", {"rest16"}});
    EXPECT_THROW(validateSong(song), std::runtime_error);
}

// A one-track song: a pure sine instrument, no effects.
Song sineSong(const std::string& pattern, const std::string& reference) {
    Instrument sine;
    sine.oscillators = {{Wave::Sine, 0, 0, 1.0}};
    sine.amp = {0.001, 1.0, 1.0, 0.01};
    sine.cutoff = 20000;
    sine.gain = 0.5;
    Song song;
    song.rowSeconds = 0.125;
    song.tracks = {{"tone", sine}};
    song.patterns = {{"p", pattern}};
    song.sections = {{"only", 8, {{"tone", {reference}}}}};
    song.tailSeconds = 0.1;
    song.fadeSeconds = 0.0;
    song.delaySeconds = 0.1;
    song.delayFeedback = 0.0;
    song.reverbRoom = 0.5;
    song.reverbDamping = 0.5;
    return song;
}

struct NoteCase {
    const char* pattern;    // eight rows
    const char* reference;  // order list entry, with transposition
    int startRow;           // row on which the note starts
    double hz;              // its frequency
    double level;           // its peak, relative to a normal note
};

class PatternNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(PatternNotes, PlayTheirPitchFromTheirRow) {
    const NoteCase& c = GetParam();
    const StereoBuffer audio = renderSong(sineSong(c.pattern, c.reference), [](double) {});
    const long start = rowStartSample(sineSong(c.pattern, c.reference), c.startRow);
    // Silence before the note's row.
    float before = 0;
    for (long i = 0; i < start; ++i) before = std::max(before, std::fabs(audio.left[i]));
    EXPECT_LT(before, 1e-6f);
    // Zero crossings over 0.2 s in the held note give its frequency.
    const long from = start + sampleRate / 20, to = from + sampleRate / 5;
    int crossings = 0;
    float peak = 0;
    for (long i = from + 1; i < to; ++i) {
        crossings += (audio.left[i - 1] < 0) != (audio.left[i] < 0);
        peak = std::max(peak, std::fabs(audio.left[i]));
    }
    EXPECT_NEAR(crossings / 2.0 / 0.2, c.hz, 6.0);
    // A centred voice gets cos(pi/4) of its level on each side.
    EXPECT_NEAR(peak, 0.5 * c.level * std::cos(M_PI / 4), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Notes, PatternNotes,
                         ::testing::Values(NoteCase{"A4 . . . . . . .", "p", 0, 440.0, 1.0},
                                           NoteCase{". . . C5 . . . .", "p", 3, 523.25, 1.0},
                                           NoteCase{". . A4 . . . . .", "p+12", 2, 880.0, 1.0},
                                           NoteCase{". Bb3 . . . . . .", "p-2", 1, 207.65, 1.0},
                                           NoteCase{"a4 . . . . . . .", "p", 0, 440.0, 0.6}));

TEST(Mastering, ReachesTheLoudnessAndNeverPassesTheCeiling) {
    StereoBuffer audio;
    const long count = sampleRate * 3;
    audio.left.resize(count);
    audio.right.resize(count);
    for (long i = 0; i < count; ++i) {
        const float tone = float(0.05 * std::sin(2 * M_PI * 220.0 * i / sampleRate));
        audio.left[i] = tone;
        audio.right[i] = -tone * 0.5f;
    }
    for (long click = sampleRate / 3; click < count; click += sampleRate / 2) audio.left[click] = 0.9f;  // spikes
    masterBuffer(audio, -14.0, -2.5);
    double sum = 0, peak = 0;
    for (long i = 0; i < count; ++i) {
        sum += double(audio.left[i]) * audio.left[i] + double(audio.right[i]) * audio.right[i];
        peak = std::max({peak, double(std::fabs(audio.left[i])), double(std::fabs(audio.right[i]))});
    }
    EXPECT_LE(20 * std::log10(peak), -2.5 + 0.01);
    EXPECT_NEAR(10 * std::log10(sum / (2.0 * count)), -14.0, 0.3);
}

}  // namespace
}  // namespace mediagen
