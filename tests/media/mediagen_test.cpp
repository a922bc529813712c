// The media generator's parts: the song fits the script, patterns play the
// notes they spell on the rows they stand on, and the mastering holds its
// loudness and ceiling.
#include "music/Analysis.h"
#include "music/Harmony.h"
#include "music/Loudness.h"
#include "music/Music.h"
#include "music/OggReader.h"
#include "music/OggWriter.h"
#include "music/Renderer.h"
#include "music/SongCheck.h"
#include "music/Song.h"
#include "music/Synth.h"
#include "media/MediaManifest.h"
#include "show/Script.h"
#include "support/BuildPaths.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace mediagen {
namespace {

// Where the show changes its content, in seconds: the start of every scene
// but the first (the bat's arrival at the third included: the music
// changes there too).
std::vector<double> sceneBounds() {
    std::vector<double> bounds;
    for (int scene = 2; scene <= script::sceneCount; ++scene) bounds.push_back(script::startOf(scene) / 1000.0);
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
    // The rendered length (rows and tail) is the script's music length.
    EXPECT_EQ(rowStartSample(song, rows) + long(song.tailSeconds * sampleRate),
              long(script::musicEnd) * sampleRate / 1000);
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

TEST(SongData, EveryOrderListCoversItsSectionAndNoNoteHangsOn) {
    for (const std::string& fault : orderListGaps(murkwenSong())) ADD_FAILURE() << fault;
    for (const std::string& fault : heldNoteFaults(murkwenSong())) ADD_FAILURE() << fault;
}

// No wrong notes once the eyes scene is over: the melody sits on the chords
// the pad plays and nothing rubs a semitone against anything else.
TEST(SongData, MelodyFitsTheChordsAndNothingClashes) {
    for (const std::string& fault : wrongNoteFaults(murkwenSong(), script::endOf(1) / 1000.0, 0.6)) ADD_FAILURE() << fault;
}

// A two-section song of a held "pad" and a decaying "drum" over the given
// order lists; the first section is 32 rows long, the second 16.
Song checkSong(std::vector<std::string> first, std::vector<std::string> second) {
    Instrument held, drum;
    held.amp = {0.01, 0.1, 0.8, 0.1};
    drum.amp = {0.001, 0.1, 0.0, 0.1};
    Song song;
    song.rowSeconds = 0.125;
    song.tracks = {{"pad", held}, {"drum", drum}};
    song.patterns = {{"note8", "D3 . . . . . . ."}, {"noteEnd8", "D3 . . . . . ^ ."}, {"rest8", ". . . . . . . ."},
                     {"stop8", "^ . . . . . . ."}, {"hit8", "x . . . x . . ."}, {"note12", "D3 . . . . . . . . . . ."}};
    song.sections = {{"one", 32, {{"pad", first}, {"drum", {"hit8"}}}}, {"two", 16, {}}};
    if (!second.empty()) song.sections[1].orders = {{"pad", second}};
    return song;
}

TEST(SongData, ChecksFindListsThatStartOverAndNotesThatHangOn) {
    const struct {
        std::vector<std::string> first, second;
        int gaps, held;  // faults expected from each check
    } cases[] = {
        {{"note8"}, {}, 0, 0},                                  // a one-bar loop, each note let go by the next
        {{"note8", "note8", "note12"}, {}, 1, 0},               // 28 rows of 32: starts over part-way
        {{"note8", "rest8", "note8", "note8"}, {}, 0, 1},       // the first note runs on through the rest
        {{"note8", "stop8", "note8", "note8"}, {}, 0, 0},       // let go on the rest's first row
        {{"note8", "note8", "note8", "note8"}, {"rest8"}, 0, 1},   // runs on into the next section
        {{"note8", "note8", "note8", "note8"}, {"note8"}, 0, 0},   // the next section plays a new note
        {{"note8", "note8", "note8", "noteEnd8"}, {"rest8"}, 0, 0},
    };
    for (const auto& c : cases) {
        const Song song = checkSong(c.first, c.second);
        EXPECT_EQ(int(orderListGaps(song).size()), c.gaps) << ::testing::PrintToString(c.first);
        EXPECT_EQ(int(heldNoteFaults(song).size()), c.held) << ::testing::PrintToString(c.first);
    }
}

// A lead over a pad, as the song writes them: the pad holds `chords` (two
// bars), the lead plays `tune` over them, the bass a D pedal.
Song harmonySong(const std::string& chords, const std::string& tune) {
    Instrument held;
    held.amp = {0.01, 0.1, 0.8, 0.1};
    Song song;
    song.rowSeconds = 0.125;
    song.tracks = {{"pad", held}, {"bass", held}, {"lead", held}};
    song.patterns = {{"chords", chords}, {"tune", tune}, {"pedal", "D2 . . . . . . . . . . . . . . ."}};
    song.sections = {{"only", 32, {{"pad", {"chords"}}, {"bass", {"pedal"}}, {"lead", {"tune"}}}}};
    return song;
}

std::string bar(const std::string& token) {
    std::string text = token;
    for (int i = 1; i < 16; ++i) text += " .";
    return text;
}

// The fault the song once had: a tune written over Dm then Bb, played over
// a pad that goes Dm then A. The check finds the bar and the clash; the same
// tune over its own chords passes.
TEST(SongData, WrongNotesAgainstThePadAreFound) {
    const std::string tune = "D5 . . . F5 . . . A5 . . . F5 . . . D5 . . . F5 . . . Bb5 . . . F5 . . .";
    const Song right = harmonySong(bar("D3+F3+A3") + " " + bar("D3+F3+Bb3"), tune);
    EXPECT_TRUE(wrongNoteFaults(right, 0, 0.6).empty()) << ::testing::PrintToString(wrongNoteFaults(right, 0, 0.6));
    const Song wrong = harmonySong(bar("D3+F3+A3") + " " + bar("C#3+E3+A3"), tune);
    const std::vector<BarHarmony> bars = chordToneShares(soundingNotes(wrong), wrong);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].share, 1.0);
    EXPECT_DOUBLE_EQ(bars[1].share, 0.25);  // only the D (a quarter of the bar) lies on A's chord or the pedal
    // D5 over C#3, F5 over E3, Bb5 over A3: minor ninths all through the bar, one stretch.
    const std::vector<Clash> found = clashes(soundingNotes(wrong), wrong, 0, 0.25);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_DOUBLE_EQ(found[0].start, 2.0);
    EXPECT_DOUBLE_EQ(found[0].end, 4.0);
    EXPECT_TRUE(clashes(soundingNotes(wrong), wrong, 4.0, 0.25).empty());  // only after `from`
    EXPECT_EQ(wrongNoteFaults(wrong, 0, 0.6).size(), 2u);
    // A major seventh is a colour, not a clash: C#5 over D3.
    const Song seventh = harmonySong(bar("D3+F3+A3") + " " + bar("D3+F3+A3"), bar("A4") + " " + bar("C#5"));
    EXPECT_TRUE(clashes(soundingNotes(seventh), seventh, 0, 0.25).empty());
}

// How long a note sounds: to its release, to the next note of a mono track,
// to where a note without sustain has died away.
TEST(SongData, SoundingNotesEndWhereTheyFallSilent) {
    Song song = harmonySong(bar("D3+F3+A3"), "D5 . . . ^ . . . F5 . . . A5 . . .");
    song.sections[0].rows = 16;
    song.tracks[2].instrument.amp = {0.0, 0.1, 0.0, 0.1};  // a pluck: gone 0.23 s after its attack
    std::vector<double> leadEnds;
    for (const SoundingNote& note : soundingNotes(song))
        if (note.track == 2) leadEnds.push_back(note.end - note.start);
    ASSERT_EQ(leadEnds.size(), 3u);
    for (double length : leadEnds) EXPECT_NEAR(length, 0.1 * std::log(10.0), 1e-9);
    song.tracks[2].instrument.amp = {0.01, 0.1, 0.8, 0.1};
    leadEnds.clear();
    for (const SoundingNote& note : soundingNotes(song))
        if (note.track == 2) leadEnds.push_back(note.end - note.start);
    EXPECT_EQ(leadEnds, (std::vector<double>{0.5, 0.5, 0.5}));  // the release, the next note, the section's end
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

// --------------------------------------------------------------- loudness

// A stereo buffer of `seconds` of a sine at `hz` with `peakDb` (dBFS) on both
// channels, starting at `phase` radians.
StereoBuffer sine(double hz, double peakDb, double seconds, double phase = 0) {
    StereoBuffer audio;
    const long count = long(seconds * sampleRate);
    const double amplitude = std::pow(10.0, peakDb / 20);
    for (long i = 0; i < count; ++i) {
        const float value = float(amplitude * std::sin(2 * M_PI * hz * i / sampleRate + phase));
        audio.left.push_back(value);
        audio.right.push_back(value);
    }
    return audio;
}

StereoBuffer joined(std::initializer_list<StereoBuffer> parts) {
    StereoBuffer audio;
    for (const StereoBuffer& part : parts) {
        audio.left.insert(audio.left.end(), part.left.begin(), part.left.end());
        audio.right.insert(audio.right.end(), part.right.begin(), part.right.end());
    }
    return audio;
}

TEST(Analysis, RankCorrelationOfSeries) {
    const struct {
        std::vector<double> a, b;
        double expected;
    } cases[] = {
        {{1, 2, 3, 4}, {10, 20, 30, 400}, 1.0},   // ranks only: any rising series
        {{1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
        {{1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
        {{1, 1, 2, 2}, {1, 2, 3, 4}, 0.894427191},  // ties share their mean rank
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rankCorrelation(c.a, c.b), c.expected, 1e-6) << ::testing::PrintToString(c.b);
}

// A change the curve places at a bound counts as the strongest near it only
// when nothing within the reach is higher, another bound's change included
// (bounds 3 s apart must each outdo the other within 2.5 s).
TEST(Analysis, StrongestChangeNearABound) {
    std::vector<double> novelty(200, 0.0);
    novelty[100] = 5;  // a change at 10.0 s
    novelty[130] = 7;  // a stronger one at 13.0 s
    EXPECT_TRUE(strongestNearby(novelty, 10.0, 2.5));
    EXPECT_TRUE(strongestNearby(novelty, 10.2, 2.5));  // 0.2 s off still finds it
    EXPECT_FALSE(strongestNearby(novelty, 10.0, 3.0));
    EXPECT_FALSE(strongestNearby(novelty, 10.6, 2.5));  // 0.6 s off, it is not this bound's change
    EXPECT_TRUE(strongestNearby(novelty, 13.0, 6.0));
    EXPECT_EQ(noveltyRank(novelty, 10.0), 2);
    EXPECT_EQ(noveltyRank(novelty, 13.0), 1);
}

// A full-scale 1 kHz sine on both channels measures 0 LUFS: the K-weighting's
// +0.691 dB at 1 kHz and the -0.691 of the definition cancel.
TEST(Loudness, SineAtOneKilohertzMeasuresItsLevel) {
    for (double level : {-10.0, -20.0, -23.0, -40.0})
        EXPECT_NEAR(integratedLoudness(sine(1000, level, 5)), level, 0.05) << level << " dBFS";
}

// The K-weighting's shape, relative to 1 kHz, as ffmpeg's ebur128 filter
// measures the same sines: the shelf lifts the highs, the high-pass drops the lows.
TEST(Loudness, KWeightingFollowsTheStandardCurve) {
    const struct {
        double hz, relativeDb;
    } cases[] = {{20, -13.9}, {40, -6.2}, {10000, 3.4}};
    const double reference = integratedLoudness(sine(1000, -20, 5));
    for (const auto& c : cases)
        EXPECT_NEAR(integratedLoudness(sine(c.hz, -20, 5)) - reference, c.relativeDb, 0.15) << c.hz << " Hz";
}

// The gating cases of EBU Tech 3341: quiet stretches 13 LU and more under
// the rest fall under the relative gate, silence under the absolute one.
TEST(Loudness, GatesLeaveOutQuietStretches) {
    EXPECT_NEAR(integratedLoudness(joined({sine(1000, -36, 10), sine(1000, -23, 60), sine(1000, -36, 10)})), -23, 0.1);
    EXPECT_NEAR(integratedLoudness(joined({sine(1000, -26, 20), sine(1000, -20, 20.1), sine(1000, -26, 20)})), -23,
                0.1);
    EXPECT_NEAR(integratedLoudness(joined({sine(1000, -23, 10), sine(1000, -200, 20), sine(1000, -23, 10)})), -23, 0.1);
    EXPECT_EQ(integratedLoudness(sine(1000, -200, 5)), silentLufs);
    EXPECT_EQ(integratedLoudness(sine(1000, -20, 0.3)), silentLufs);  // shorter than one block
}

// The loudness range cases of EBU Tech 3342: two levels give their difference.
TEST(Loudness, RangeIsTheSpreadBetweenLevels) {
    const struct {
        double first, second, range;
    } cases[] = {{-20, -30, 10}, {-20, -15, 5}, {-40, -20, 20}, {-23, -23, 0}};
    for (const auto& c : cases) {
        const StereoBuffer audio = joined({sine(1000, c.first, 20), sine(1000, c.second, 20)});
        const std::vector<double> steps = kWeightedSteps(audio);
        EXPECT_NEAR(loudnessRange(steps, 0, steps.size()), c.range, 0.5) << c.first << " then " << c.second;
    }
}

// A sine at a quarter of the sample rate, 45 degrees off: every sample lies
// at 0.707 of the crest, which falls between them. The true peak finds it.
TEST(TruePeak, FindsThePeakBetweenSamples) {
    const StereoBuffer audio = sine(sampleRate / 4.0, -6, 1, M_PI / 4);
    float samplePeak = 0;
    for (float v : audio.left) samplePeak = std::max(samplePeak, std::fabs(v));
    EXPECT_NEAR(20 * std::log10(samplePeak), -9.01, 0.05);
    EXPECT_NEAR(truePeakDb(audio), -6.0, 0.15);
    // At low frequencies it is the sample peak.
    EXPECT_NEAR(truePeakDb(sine(997, -3, 1)), -3.0, 0.02);
}

// libebur128's figures for a buffer: integrated loudness, loudness range
// and true peak (the highest of the two channels, in dBTP).
struct OracleFigures {
    double lufs, rangeLu, truePeakDb;
};
OracleFigures oracle(const StereoBuffer& audio) {
    ebur128_state* state = ebur128_init(2, sampleRate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> frames(2 * audio.left.size());
    for (size_t i = 0; i < audio.left.size(); ++i) {
        frames[2 * i] = audio.left[i];
        frames[2 * i + 1] = audio.right[i];
    }
    ebur128_add_frames_float(state, frames.data(), audio.left.size());
    OracleFigures figures{};
    ebur128_loudness_global(state, &figures.lufs);
    ebur128_loudness_range(state, &figures.rangeLu);
    double peak = 0;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double channelPeak = 0;
        ebur128_true_peak(state, channel, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    figures.truePeakDb = 20 * std::log10(peak);
    ebur128_destroy(&state);
    return figures;
}

// Our meter agrees with libebur128 within 0.1 on the signals that tell
// meters apart: peaks between samples (a quarter-rate sine 45 degrees off,
// a bright chord), gated quiet stretches and a loudness step.
TEST(Loudness, AgreesWithLibebur128) {
    StereoBuffer chord = sine(3150, -9, 8, 0.3);
    const StereoBuffer high = sine(11025 * 1.5, -12, 8, 1.1), low = sine(220, -10, 8);
    for (size_t i = 0; i < chord.left.size(); ++i) {
        chord.left[i] += high.left[i] + low.left[i];
        chord.right[i] += 0.5f * high.right[i] - low.right[i];
    }
    const struct {
        const char* name;
        StereoBuffer audio;
    } cases[] = {
        {"quarter-rate sine off its samples", sine(sampleRate / 4.0, -6, 10, M_PI / 4)},
        {"bright chord", chord},
        {"quiet, loud, quiet", joined({sine(1000, -36, 10), sine(1000, -23, 20), sine(1000, -36, 10)})},
        {"a 10 dB step", joined({sine(1000, -20, 20), sine(1000, -30, 20)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OracleFigures expected = oracle(c.audio);
        const std::vector<double> steps = kWeightedSteps(c.audio);
        EXPECT_NEAR(integratedLoudness(steps, 0, steps.size()), expected.lufs, 0.1);
        EXPECT_NEAR(loudnessRange(steps, 0, steps.size()), expected.rangeLu, 0.1);
        EXPECT_NEAR(truePeakDb(c.audio), expected.truePeakDb, 0.1);
    }
}

TEST(BandShares, PutASineInItsBand) {
    const struct {
        double hz;
        int band;
        double share;  // at least; the 10 Hz wide band is only four of the window's bins across
    } cases[] = {{20, 0, 0.99}, {35, 1, 0.9}, {55, 2, 0.99}, {300, 3, 0.99}, {1000, 4, 0.99}, {4000, 5, 0.99}, {9000, 6, 0.99}};
    for (const auto& c : cases) {
        const StereoBuffer audio = sine(c.hz, -20, 2);
        EXPECT_GT(bandShares(audio, 0, long(audio.left.size()))[c.band], c.share) << c.hz << " Hz";
    }
}

TEST(Mastering, ReachesTheLoudnessAndHoldsTheTruePeak) {
    StereoBuffer audio;
    const long count = sampleRate * 6;
    audio.left.resize(count);
    audio.right.resize(count);
    for (long i = 0; i < count; ++i) {
        const float tone = float(0.05 * std::sin(2 * M_PI * 220.0 * i / sampleRate));
        audio.left[i] = tone;
        audio.right[i] = -tone * 0.5f;
    }
    // Spikes of alternating sign two samples apart: their true peak lies
    // well above their samples.
    for (long click = sampleRate / 3; click < count; click += sampleRate / 2) {
        audio.left[click] = 0.6f;
        audio.left[click + 1] = -0.6f;
    }
    const MasteringReport report = masterBuffer(audio, -14.0, -1.5, 0);
    EXPECT_NEAR(integratedLoudness(audio), -14.0, 0.05);
    EXPECT_NEAR(report.lufs, -14.0, 0.05);
    EXPECT_LE(truePeakDb(audio), -1.5 + 0.05);
    float deepest = 0;
    for (float cut : report.cutDb) deepest = std::max(deepest, cut);
    EXPECT_GT(deepest, 1.0f);  // the spikes were cut
}

TEST(Mastering, HighPassTakesAwayTheSubsonic) {
    StereoBuffer audio = joined({sine(15, -20, 4)});
    const StereoBuffer tone = sine(1000, -20, 4);
    for (size_t i = 0; i < audio.left.size(); ++i) {
        audio.left[i] += tone.left[i];
        audio.right[i] += tone.right[i];
    }
    EXPECT_NEAR(bandShares(audio, 0, long(audio.left.size()))[0], 0.5, 0.02);
    masterBuffer(audio, -20.0, -1.0, 30.0);
    EXPECT_LT(bandShares(audio, sampleRate, long(audio.left.size()))[0], 0.1);
}

// ------------------------------------------------------------ whole track

// The limiter works on peaks only: the mix itself keeps them small, so
// after a beat it takes half a decibel or less in the scenes (the climax,
// loudest of all, excepted: see the limit there), and nowhere much more.
// The song is rendered and mastered here once more (seconds); the same
// run also checks that it encodes to the build's bytes, so the generator's
// command-line test need not render it a third time.
TEST(WholeTrack, MasteringReachesItsTargetsWithoutPumpingAndEncodesToTheBuildsBytes) {
    const Song& song = murkwenSong();
    const MasteredMusic music = makeMusic(song, [](double) {});
    {
        std::ifstream file(std::string(buildpaths::mediaDir) + "/" + media::musicFile, std::ios::binary);
        const std::vector<unsigned char> built{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const std::vector<unsigned char> again = encodeOggVorbis(music.audio, musicVorbisQuality, [](double) {});
        EXPECT_FALSE(built.empty()) << "no music in " << buildpaths::mediaDir;
        EXPECT_TRUE(again == built) << "the track encodes to " << again.size() << " bytes, other than the build's "
                                    << built.size();
    }
    EXPECT_NEAR(music.mastering.lufs, musicLufs, 0.05);
    EXPECT_LE(truePeakDb(music.audio), musicCeilingDbtp + 0.05);
    // Per scene: the median and the deepest of the beats' deepest cuts. The
    // climax (14) sits 3 LU over the track's loudness: there the mix's own
    // peaks stand about 1 dB over the ceiling on most beats.
    const struct {
        int scene;
        double median, deepest;  // dB, at most
    } limits[] = {{1, 0.5, 3.0},  {2, 0.5, 3.0},  {3, 0.5, 3.0},  {4, 0.5, 3.0},  {5, 0.5, 3.0},
                  {6, 0.5, 3.0},  {7, 0.5, 3.0},  {8, 0.5, 3.0},  {9, 0.5, 3.0},  {10, 0.5, 3.0},
                  {11, 0.5, 3.0}, {12, 0.5, 3.0}, {13, 0.5, 3.0}, {14, 1.2, 4.5}, {15, 0.5, 3.0}};
    for (const auto& limit : limits) {
        SCOPED_TRACE("scene " + std::to_string(limit.scene));
        const double to = limit.scene == script::sceneCount ? script::musicEnd / 1000.0 : script::endOf(limit.scene) / 1000.0;
        const BeatCuts cuts = beatCuts(music.mastering.cutDb, script::startOf(limit.scene) / 1000.0, to, 4 * song.rowSeconds);
        EXPECT_LE(cuts.medianDb, limit.median);
        EXPECT_LE(cuts.deepestDb, limit.deepest);
    }
}

// What ships: the build's encoded track, measured as a mastering engineer
// and a producer would: an arc of loudness with its climax on top and the
// ending a release, every scene starting with a change of its own, no two
// notes a semitone apart heard together for long, air and width, and small
// speakers playing it. libebur128 measures it too.
TEST(WholeTrack, EncodedTrackFollowsThePictureAndTranslates) {
    const StereoBuffer track = readOggVorbis(std::string(buildpaths::mediaDir) + "/murkwen_music.ogg");
    const MusicFigures figures = analyseMusic(track, murkwenSong());
    SCOPED_TRACE(describeFigures(figures));
    EXPECT_NEAR(figures.lufs, -14.0, 0.5);
    EXPECT_LE(figures.truePeakDb, -1.0);
    const OracleFigures expected = oracle(track);
    EXPECT_NEAR(figures.lufs, expected.lufs, 0.1);
    EXPECT_NEAR(figures.rangeLu, expected.rangeLu, 0.1);
    EXPECT_NEAR(figures.truePeakDb, expected.truePeakDb, 0.1);
    EXPECT_LE(expected.truePeakDb, -1.0);
    EXPECT_GE(figures.rangeLu, 6.0);
    EXPECT_LT(figures.bands[0], 0.01);                // under 30 Hz
    EXPECT_GE(figures.bands[presenceBand], 0.04);     // 2-6 kHz
    ASSERT_EQ(figures.scenes.size(), size_t(script::sceneCount));
    const SceneFigures& story = figures.scenes[6];
    const SceneFigures& bats = figures.scenes[7];
    const SceneFigures& breakdown = figures.scenes[12];
    const SceneFigures& climax = figures.scenes[13];
    const SceneFigures& ending = figures.scenes[14];
    double loudest = -100, softest = 0;
    int topTwenty = 0, narrowTopTwenty = 0;  // bounds whose change ranks among the track's twenty strongest
    std::vector<double> levels;
    for (const SceneFigures& scene : figures.scenes) {
        SCOPED_TRACE("scene " + std::to_string(scene.scene));
        levels.push_back(scene.lufs);
        EXPECT_LE(scene.bands[deepBand], 0.05);        // 30-40 Hz, which small speakers cannot play
        EXPECT_LE(scene.bands[presenceBand], 0.10);    // 2-6 kHz: never piercing
        EXPECT_LE(scene.sideUnderMidDb, -17.0);        // the bass in the middle (the ending's room least so)
        // Every scene has pads or percussion: each has some air.
        EXPECT_GE(scene.airShare, 0.005);
        // The strongest line is a fundamental of the band (the bass, the
        // chords, the lead's tune), never an upper partial of a bell or a lead.
        EXPECT_LT(scene.loudestLineHz, 1000.0);
        if (scene.lufs < figures.lufs - 4) {  // the quiet scenes
            EXPECT_GE(scene.bands[presenceBand], 0.015);
        }
        if (scene.lufs >= figures.lufs) {  // the loud scenes move inside and are wide
            EXPECT_GE(scene.rangeLu, scene.scene == 14 ? 1.0 : 1.5);
            EXPECT_GE(scene.sideAboveDb, -10.0);
        }
        if (scene.scene != 14) {
            EXPECT_GE(climax.lufs, scene.lufs + 1.0);  // the climax on top
            EXPECT_GT(climax.onsetsPerSecond, scene.onsetsPerSecond);
        }
        if (scene.scene >= 2 && scene.scene <= 14) {
            loudest = std::max(loudest, scene.lufs);
            softest = std::min(softest, scene.lufs);
        }
        // The frantic scenes over the swarm, the breakdown under it.
        if (scene.scene >= 9 && scene.scene <= 14 && scene.scene != 13) {
            EXPECT_GT(scene.lufs, bats.lufs);
        }
        EXPECT_LE(scene.clashSeconds, 0.5);
        if (scene.scene == 1) continue;
        EXPECT_TRUE(scene.strongestNearby);
        EXPECT_TRUE(scene.strongestWithinSecond);
        // Among all the track's changes: the quiet bounds (the credits')
        // change less than the loud ones and rank lower.
        EXPECT_LE(scene.noveltyRank, 50);
        topTwenty += scene.noveltyRank <= 20;
        narrowTopTwenty += scene.narrowRank <= 20;
    }
    EXPECT_GE(topTwenty, 12);
    EXPECT_GE(narrowTopTwenty, 7);  // on the curve of the 2 s kernel alone
    // At least five levels: scene loudnesses sorted, a new level wherever
    // the next lies a decibel or more above.
    std::sort(levels.begin(), levels.end());
    int distinct = 1;
    for (size_t i = 1; i < levels.size(); ++i) distinct += levels[i] - levels[i - 1] >= 0.95;
    EXPECT_GE(distinct, 5);
    // The ending a release: 8-10 dB under the climax.
    EXPECT_GE(climax.lufs - ending.lufs, 8.0);
    EXPECT_LE(climax.lufs - ending.lufs, 10.0);
    EXPECT_GE(loudest - softest, 6.0);  // scenes 2-14
    // The reading scene under the swarm, though its picture moves more.
    EXPECT_LT(story.lufs, bats.lufs);
    // The arc gives up some of it: the climax tops scenes that flash more,
    // and the witches on white lie over the story and the swarm.
    EXPECT_GE(figures.motionCorrelation, 0.6);
    EXPECT_GE(figures.finaleRangeLu, 4.0);
    EXPECT_GE(figures.breakdownDipLu, 3.5);
    EXPECT_LE(figures.breakdownDipLu, 6.0);
    EXPECT_LE(figures.heardClashSeconds, 0.6);
    EXPECT_EQ(figures.clashSeconds, 0.0);
    EXPECT_GE(figures.lowestBarShare, 0.6);
    EXPECT_LE(figures.hatSeconds, 90.0);
    (void)breakdown;
}

// The heard-clash detector on tones it must tell apart: harmonic tones (a
// saw's first 20 partials) a semitone apart clash for as long as they
// sound together; a minor triad, a single rich tone, a fifth and a clash
// shorter than its shortest do not.
TEST(Analysis, HeardClashesFindSemitonesAndIgnoreHarmonics) {
    auto tones = [](std::initializer_list<double> hzs, double seconds) {
        StereoBuffer audio;
        const long count = long(seconds * sampleRate);
        audio.left.assign(count, 0.0f);
        for (double hz : hzs)
            for (int k = 1; k <= 20 && k * hz < 20000; ++k)
                for (long i = 0; i < count; ++i)
                    audio.left[i] += float(0.05 / k * std::sin(2 * M_PI * k * hz * i / sampleRate));
        audio.right = audio.left;
        return joined({sine(1000, -200, 1), audio, sine(1000, -200, 1)});
    };
    auto heard = [](const StereoBuffer& audio) {
        double seconds = 0;
        for (const HeardClash& clash : heardClashes(audio)) seconds += clash.end - clash.start;
        return seconds;
    };
    const double A3 = 220, Bb3 = 233.08, D4 = 293.66, F4 = 349.23, A4 = 440;
    const struct {
        const char* name;
        StereoBuffer audio;
        double low, high;  // seconds heard
    } cases[] = {
        {"A3 against Bb3 for 2 s", tones({A3, Bb3}, 2), 1.7, 2.3},
        {"A3 against Bb4, a minor ninth", tones({A3, 2 * Bb3}, 2), 1.7, 2.3},
        {"D minor", tones({D4, F4, A4}, 2), 0, 0},
        {"one rich tone", tones({A3}, 2), 0, 0},
        {"a fifth", tones({D4, A4}, 2), 0, 0},
        {"A3 against Bb3 for 0.15 s", tones({A3, Bb3}, 0.15), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double seconds = heard(c.audio);
        EXPECT_GE(seconds, c.low);
        EXPECT_LE(seconds, c.high);
    }
}

TEST(Analysis, BeatCutsTakeEachBeatsDeepest) {
    std::vector<float> cut(4000, 0.0f);  // 4 s, a value a millisecond
    cut[100] = 2.0f;                      // beat 1
    cut[600] = 1.0f;                      // beat 2
    cut[1900] = 6.0f;                     // beat 4
    const BeatCuts cuts = beatCuts(cut, 0.0, 4.0, 0.5);  // 8 beats
    EXPECT_FLOAT_EQ(cuts.deepestDb, 6.0f);
    EXPECT_FLOAT_EQ(cuts.medianDb, 0.0f);  // five of eight beats untouched
    const BeatCuts firstTwo = beatCuts(cut, 0.0, 1.0, 0.5);
    EXPECT_FLOAT_EQ(firstTwo.medianDb, 2.0f);  // the upper median of {1, 2}
}

}  // namespace
}  // namespace mediagen
