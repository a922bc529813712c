#pragma once
// The figures a mastering engineer reads off a finished track: integrated
// loudness, true peak, loudness range, how the energy spreads over six
// frequency bands, and the same per section of the song (the sections sit
// on the show's scene bounds, so this is the loudness of each scene).
#include "music/Renderer.h"
#include "music/Song.h"

#include <array>
#include <string>
#include <vector>

namespace mediagen {

// Band edges in Hz: sub, the low octave small speakers cannot play, bass,
// low mids, mids, presence, air.
inline constexpr int bandCount = 7;
inline constexpr std::array<double, bandCount + 1> bandEdgesHz = {0, 30, 40, 120, 500, 2000, 6000, 1e9};
inline constexpr int deepBand = 1;      // 30-40 Hz
inline constexpr int presenceBand = 5;  // 2-6 kHz
const char* bandName(int band);  // "<30", "30-120", ...

using BandShares = std::array<double, bandCount>;  // fractions of the energy, summing to 1

struct SectionFigures {
    std::string name;
    double startSeconds, endSeconds;
    double lufs;        // integrated, gated
    BandShares bands;
    int noveltyRank;    // how clearly the music changes where the section starts (noveltyRank below)
};

// The picture's motion in each of the show's fifteen scenes: the mean share
// of pixels whose brightness moves by more than 32 of 255 from one frame to
// the next, at 30 frames a second (murkwen-render --fps 30 --y4m, the
// default show with the generated media; the frames' luma compared). The
// music's loudness should rise and fall with it.
inline constexpr std::array<double, 15> sceneMotion = {0.002, 0.006, 0.007, 0.090, 0.126, 0.050, 0.042, 0.017,
                                                       0.400, 0.433, 0.438, 0.357, 0.307, 0.317, 0.070};

struct SceneFigures {
    int scene;                          // 1-15, as the show's script numbers them
    double startSeconds, endSeconds;    // the last scene runs to the end of the track
    double lufs;                        // integrated, gated
    BandShares bands;
    double motion;                      // sceneMotion of the scene
    int noveltyRank;                    // of the change where the scene starts (0 for the first scene)
    bool strongestNearby;               // that change is the curve's highest within nearbySeconds either side
    double sideUnderMidDb;              // energy of the side (L-R) against the middle (L+R) at 100-150 Hz, dB
    double loudestLineHz;               // the strongest line of the scene's mean spectrum (StereoSpectrum)
    double rangeLu;                     // short-term range: the loudest less the softest 3 s window inside the scene (one every 100 ms), LU
    double centroidHz;                  // spectral centroid of the scene's mean spectrum (middle and side)
    double airShare;                    // share of the energy above 8 kHz, 0..1
    double sideAboveDb;                 // side against middle above 300 Hz, dB (the width)
    double onsetsPerSecond;             // struck notes and chords per second, from the song's data (onsetTimes)
    int narrowRank;                     // noveltyRank on the curve of the 2 s kernel alone
    bool strongestWithinSecond;         // the change is the curve's highest within 1 s either side
    double clashSeconds;                // heard semitone clashes inside the scene (heardClashes), seconds
};

// The mean power spectrum of the middle and the side of samples [from, to)
// (Hann-windowed frames of 8192 samples, 5.4 Hz a bin, half overlapping).
struct StereoSpectrum {
    std::vector<double> mid, side;  // power per bin, bin b at b * sampleRate / 8192 Hz
    double hzPerBin;
    double sideUnderMidDb(double fromHz, double toHz) const;  // energy ratio in the band, dB
    double loudestLineHz() const;                             // the bin of the most power (middle and side)
};
StereoSpectrum stereoSpectrum(const StereoBuffer& audio, long from, long to);

// Two notes a semitone apart (in pitch class: a minor ninth or a major
// seventh too) heard together in the sound. Each 100 ms frame (Hann window
// of 8192 samples of the middle) gives its tonal peaks at 50-2000 Hz (10 dB
// over their neighbourhood, within 20 dB of the frame's strongest); peaks
// that lie on a harmonic of a lower peak (within 2 %), or on an odd half
// of one (within 1 %: the partials over an octave whose fundamental a
// high-pass took away), are stripped, so a note's own partials never clash
// with it (a fifth in a chord goes the same way; it clashes with nothing the
// root does not); the rest, within a third of a
// semitone of a tempered pitch, are notes. A pair of pitch classes a
// semitone apart clashes when it holds for `minimumSeconds` or more.
struct HeardClash {
    double start, end;      // seconds
    int lowClass, highClass;  // the pitch classes (0 = C), highClass = lowClass + 1 mod 12
};
inline constexpr double shortestHeardClash = 0.3;

struct MusicFigures {
    double lufs;            // integrated loudness, LUFS
    double truePeakDb;      // dBTP, 4x oversampled
    double rangeLu;         // loudness range, LU
    BandShares bands;       // of the whole track
    std::vector<SectionFigures> sections;  // the song's sections in order; the tail belongs to the last
    std::vector<double> momentary;         // momentary loudness (LUFS) per 100 ms
    std::vector<double> novelty;           // how much the sound changes around each 100 ms (see below)
    std::vector<double> topChanges;        // seconds of the curve's 20 strongest peaks, strongest first
    std::vector<SceneFigures> scenes;      // the show's scenes in order
    double motionCorrelation;              // rank correlation of scenes 1-14's loudness with their motion
    double finaleRangeLu;                  // loudness range of the frantic scenes (9-14) together
    double breakdownDipLu;                 // how far the breakdown (scene 13) lies under the quieter of its neighbours
    // Read off the song's data (Harmony.h), not its sound:
    double clashSeconds;                   // semitone or minor-ninth clashes of shortestClash or more after the eyes scene
    double lowestBarShare;                 // the lowest share of chord or pedal tones in a bar after the eyes scene
    std::string lowestBar;                 // which bar that is ("section bar N")
    double hatSeconds;                     // how long the hi-hats play
    // Heard in the sound:
    std::vector<double> narrowNovelty;     // the novelty curve of the 2 s kernel alone
    std::vector<double> narrowTopChanges;  // its 20 strongest peaks, seconds
    std::vector<HeardClash> heardClashes;  // over the whole track
    double heardClashSeconds;              // their total, seconds
};

// The novelty curve: each 100 ms of the track is described by its spectral
// envelope and its chroma; Gaussian checkerboard kernels over the
// self-similarity of these descriptions peak where the time before differs
// from the time after. A cut between sections that a listener hears as a
// change is one of the curve's highest peaks. The kernels are given as half
// widths in 100 ms frames; several are averaged, each weighed alike.
inline const std::vector<int> songKernels = {10, 20, 30};  // 2, 4 and 6 s wide
inline const std::vector<int> narrowKernel = {10};         // 2 s wide: places a change, tells no section from a fill
std::vector<double> noveltyCurve(const StereoBuffer& audio, const std::vector<int>& kernelHalves = songKernels);

std::vector<HeardClash> heardClashes(const StereoBuffer& audio, double minimumSeconds = shortestHeardClash);

// The limiter's work beat by beat: for each beat of [from, to) seconds the
// deepest cut in it (from MasteringReport::cutDb, one value a millisecond),
// then the median and the deepest of those.
struct BeatCuts {
    double medianDb, deepestDb;
    double deepestAt;  // seconds: the start of the beat with the deepest cut
};
BeatCuts beatCuts(const std::vector<float>& cutDb, double from, double to, double beatSeconds);

// The rank of the change at `seconds` among all peaks of the curve (the
// highest value within a second either side): 1 is the strongest change of
// the track. The change may fall up to 0.3 s off.
int noveltyRank(const std::vector<double>& novelty, double seconds);

// The times (seconds) of the curve's `count` strongest peaks, strongest first.
std::vector<double> strongestChanges(const std::vector<double>& novelty, size_t count);

// How far either side of a scene bound its change must outdo every other
// moment of the curve. The closest bounds (11.5 and 14.5 s) are 3 s apart.
inline constexpr double nearbySeconds = 2.5;
inline constexpr double closeSeconds = 1.0;  // the tighter reach: a change heard on its bound

// Whether the change at `seconds` (up to 0.3 s off) is the curve's highest
// within `around` seconds either side, with nothing left out.
bool strongestNearby(const std::vector<double>& novelty, double seconds, double around);

// Spearman's rank correlation of two equally long series (ties share their mean rank).
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// Energy shares of the samples [from, to) in the bands (both channels).
BandShares bandShares(const StereoBuffer& audio, long from, long to);

MusicFigures analyseMusic(const StereoBuffer& audio, const Song& song);

// The figures as a few lines and a table, for people.
std::string describeFigures(const MusicFigures& figures);

}  // namespace mediagen
