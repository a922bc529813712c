#pragma once
// What the song plays, read off its data rather than its sound: every
// pitched note with the span it sounds, and from those the figures a
// composer checks by ear: notes a semitone (or a minor ninth) apart sounding
// together, how much of each bar's melody lies on the chord or the pedal
// under it, and how long the hi-hats play.
#include "music/Song.h"

#include <string>
#include <vector>

namespace mediagen {

struct SoundingNote {
    size_t track;         // index in song.tracks
    int midi;             // pitch, transposition included
    double start, end;    // seconds of the song
};

// Every pitched note (hits at an instrument's fixed pitch and the notes of
// instruments of noise alone are left out). A
// note ends at its release, at the track's next note when the instrument is
// mono, where the track falls silent, or where its envelope has died to a
// tenth (instruments without sustain), whichever is first.
std::vector<SoundingNote> soundingNotes(const Song& song);

// Tracks whose notes make the harmony (the chord and the pedal under it);
// every other pitched track is melody. Named here once, as data.
inline const std::vector<std::string> chordTracks = {"pad", "halo"};
inline const std::vector<std::string> pedalTracks = {"bass", "drone"};

// A stretch where two notes a semitone, a minor ninth or another octave of
// it apart sound together (a major seventh is not counted: it is a colour).
struct Clash {
    double start, end;     // seconds
    int low, high;         // the two pitches (the first found)
};

// The shortest clash the song's check and figures count: a sixteenth note
// (0.125 s) of a semitone is heard; only the overlap of one note's attack
// with the last instant of another is shorter.
inline constexpr double shortestClash = 0.1;

// The clashes of at least `minimumSeconds` that start at or after `from`,
// overlapping stretches merged.
std::vector<Clash> clashes(const std::vector<SoundingNote>& notes, const Song& song, double from,
                           double minimumSeconds);

// One bar (16 rows, counted from its section's start; a section's last bar
// may be shorter) and the share of its melody on chord or pedal tones: each
// row a melody note sounds counts once, as a chord tone when its pitch class
// is among those the chord and pedal tracks sound on that row.
struct BarHarmony {
    std::string section;
    int bar;               // 1-based within the section
    double startSeconds;
    double share;          // 0..1; negative when the bar has no melody or no harmony to judge by
};
std::vector<BarHarmony> chordToneShares(const std::vector<SoundingNote>& notes, const Song& song);

// Seconds of the song in bars where the track `hat` strikes at least once.
double hatSeconds(const Song& song);

inline constexpr int rowsPerBar = 16;

// The start of every struck note or chord (hits included), in seconds,
// sorted: one onset per track and row, however many notes the row plays.
std::vector<double> onsetTimes(const Song& song);

}  // namespace mediagen
