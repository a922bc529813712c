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

// Band edges in Hz: sub, bass, low mids, mids, presence, air.
inline constexpr int bandCount = 6;
inline constexpr std::array<double, bandCount + 1> bandEdgesHz = {0, 30, 120, 500, 2000, 6000, 1e9};
const char* bandName(int band);  // "<30", "30-120", ...

using BandShares = std::array<double, bandCount>;  // fractions of the energy, summing to 1

struct SectionFigures {
    std::string name;
    double startSeconds, endSeconds;
    double lufs;        // integrated, gated
    BandShares bands;
    int noveltyRank;    // how clearly the music changes where the section starts (noveltyRank below)
};

struct MusicFigures {
    double lufs;            // integrated loudness, LUFS
    double truePeakDb;      // dBTP, 4x oversampled
    double rangeLu;         // loudness range, LU
    BandShares bands;       // of the whole track
    std::vector<SectionFigures> sections;  // the song's sections in order; the tail belongs to the last
    std::vector<double> momentary;         // momentary loudness (LUFS) per 100 ms
    std::vector<double> novelty;           // how much the sound changes around each 100 ms (see below)
};

// The novelty curve: each 100 ms of the track is described by its spectral
// envelope and its chroma; a checkerboard kernel over the self-similarity of
// these descriptions (4 s wide) peaks where the 2 s before differ from the
// 2 s after. A cut between sections that a listener hears as a change is one
// of the curve's highest peaks.
std::vector<double> noveltyCurve(const StereoBuffer& audio);

// The rank of the change at `seconds` among all peaks of the curve: 1 is the
// strongest change of the track. The change may fall up to 0.3 s off.
int noveltyRank(const std::vector<double>& novelty, double seconds);

// Energy shares of the samples [from, to) in the bands (both channels).
BandShares bandShares(const StereoBuffer& audio, long from, long to);

MusicFigures analyseMusic(const StereoBuffer& audio, const Song& song);

// The figures as a few lines and a table, for people.
std::string describeFigures(const MusicFigures& figures);

}  // namespace mediagen
