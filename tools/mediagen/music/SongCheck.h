#pragma once
// Faults in a song that parses and plays but sounds wrong. Each check gives
// one line per fault, empty when the song is sound.
#include "music/Song.h"

#include <string>
#include <vector>

namespace mediagen {

// Order lists that run out inside their section and start again part-way (a
// list that loops a whole number of times, like one drum bar, is meant).
std::vector<std::string> orderListGaps(const Song& song);

// Held notes (of instruments that sustain) that run on past the pattern
// that played them or past their section: every held note must be let go
// by a release or a new note no later than the first row after its pattern.
std::vector<std::string> heldNoteFaults(const Song& song);

// Wrong notes after `from` seconds (the eyes in the dark may grate on
// purpose): two notes a semitone or a minor ninth apart sounding together
// for shortestClash (Harmony.h) or more, and bars whose melody lies less than `minimumShare` on
// the chord or pedal tones under it (Harmony.h says how both are counted).
std::vector<std::string> wrongNoteFaults(const Song& song, double from, double minimumShare);

}  // namespace mediagen
