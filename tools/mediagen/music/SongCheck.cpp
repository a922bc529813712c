/*
 * Walks a song's order lists and notes without rendering audio, and collects one text line per
 * musical fault. Two checks parse the patterns into a local map and lay each section's list over
 * its rows, cycling it as renderSong does; the third formats what the Harmony.h functions find.
 * The checks share no state and can run in any order. A song that fails validateSong makes the
 * first two throw instead of returning lines.
 */
#include "music/SongCheck.h"

#include "music/Harmony.h"
#include "music/Renderer.h"

#include <cstdio>
#include <map>

namespace mediagen {

namespace {

// Points into the map given to resolve, so that map must outlive the entry.
struct Entry {
    std::string name;                    // as the order list writes it
    const std::vector<PatternRow>* rows;
};

// The name keeps its transposition for the messages, while the lookup uses the base name. at()
// throws on an unknown pattern, which parsedPatterns has already ruled out through validateSong.
std::vector<Entry> resolve(const std::vector<std::string>& names,
                           const std::map<std::string, std::vector<PatternRow>>& patterns) {
    std::vector<Entry> entries;
    for (const std::string& name : names) entries.push_back({name, &patterns.at(parseReference(name).name)});
    return entries;
}

std::map<std::string, std::vector<PatternRow>> parsedPatterns(const Song& song) {
    validateSong(song);
    std::map<std::string, std::vector<PatternRow>> patterns;
    // With duplicate names the last pattern wins, as in renderSong.
    for (const Pattern& pattern : song.patterns) patterns[pattern.name] = parsePattern(pattern);
    return patterns;
}

const std::vector<std::string>* orderOf(const Section& section, const std::string& track) {
    for (const auto& [name, list] : section.orders)
        if (name == track) return &list;
    return nullptr;
}

}  // namespace

std::vector<std::string> orderListGaps(const Song& song) {
    const auto patterns = parsedPatterns(song);
    std::vector<std::string> faults;
    for (const Section& section : song.sections)
        for (const auto& [track, names] : section.orders) {
            long length = 0;
            for (const Entry& entry : resolve(names, patterns)) length += long(entry.rows->size());
            // A list of 16 rows fits 64 rows four times and passes; one of 48 leaves 16 over and
            // is reported. A list longer than its section is merely cut, so it passes.
            if (length < section.rows && section.rows % length != 0)
                faults.push_back(section.name + ": the " + track + "'s list covers " + std::to_string(length) + " of " +
                                 std::to_string(section.rows) + " rows and starts again part-way");
        }
    return faults;
}

// Follows one held note per track across section borders. Notes still held after the last row are
// not reported, since renderSong releases all voices there.
std::vector<std::string> heldNoteFaults(const Song& song) {
    const auto patterns = parsedPatterns(song);
    std::vector<std::string> faults;
    for (const Track& track : song.tracks) {
        if (track.instrument.amp.sustain <= 0) continue;  // its notes die away by themselves
        // The held note, if any: where it started and which pattern instance played it.
        bool holding = false;
        std::string startedIn;      // pattern name as listed
        long startedRow = 0;        // song row of the note
        long instanceEnd = 0;       // song row after the instance that played it
        long row = 0;
        auto fault = [&](const std::string& into) {
            char when[32];
            std::snprintf(when, sizeof when, "%.3f s", startedRow * song.rowSeconds);
            faults.push_back(track.name + ": the note of " + startedIn + " at " + when + " runs on into " + into);
            // Forgetting the note gives one line per held note, not one per row.
            holding = false;
        };
        for (size_t s = 0; s < song.sections.size(); ++s) {
            const Section& section = song.sections[s];
            const std::vector<std::string>* names = orderOf(section, track.name);
            if (!names) {
                holding = false;  // a track without a list is let go at the section's start
                row += section.rows;
                continue;
            }
            const std::vector<Entry> entries = resolve(*names, patterns);
            long cycle = 0;
            for (const Entry& entry : entries) cycle += long(entry.rows->size());
            for (long r = 0; r < section.rows; ++r, ++row) {
                long offset = r % cycle;
                // With patterns of 16 and 8 rows, r = 42 gives offset 18, then row 2 of the second
                // entry.
                size_t e = 0;
                while (offset >= long(entries[e].rows->size())) offset -= long(entries[e++].rows->size());
                const PatternRow& current = (*entries[e].rows)[offset];
                const bool letGo = current.kind == PatternRow::Kind::Release ||
                                   (current.kind == PatternRow::Kind::Play && track.instrument.mono);
                // Tested before letGo clears the note, so a release exactly on instanceEnd is
                // still in time.
                if (holding && !letGo && row >= instanceEnd)
                    fault(r == 0 ? "the section " + section.name : entries[e].name);
                if (letGo) holding = false;
                // Without mono, later notes leave the oldest unreleased one as the note being
                // followed.
                if (current.kind == PatternRow::Kind::Play && !holding) {
                    holding = true;
                    startedIn = entries[e].name;
                    startedRow = row;
                    // The instance ends with its pattern or with the section, whichever is first.
                    instanceEnd = std::min(row - offset + long(entries[e].rows->size()), row - r + section.rows);
                }
            }
        }
    }
    return faults;
}

std::vector<std::string> wrongNoteFaults(const Song& song, double from, double minimumShare) {
    static const char* names[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};
    // MIDI 61 gives "C#4": 61 % 12 = 1 and 61 / 12 - 1 = 4. Needs a note of 0 or more.
    auto pitch = [](int midi) { return std::string(names[midi % 12]) + std::to_string(midi / 12 - 1); };
    const std::vector<SoundingNote> notes = soundingNotes(song);
    std::vector<std::string> faults;
    char line[160];
    for (const Clash& clash : clashes(notes, song, from, shortestClash)) {
        std::snprintf(line, sizeof line, "%.3f-%.3f s: %s against %s", clash.start, clash.end, pitch(clash.low).c_str(),
                      pitch(clash.high).c_str());
        faults.push_back(line);
    }
    for (const BarHarmony& bar : chordToneShares(notes, song))
        if (bar.startSeconds >= from && bar.share >= 0 && bar.share < minimumShare) {
            std::snprintf(line, sizeof line, "%s bar %d (%.1f s): only %.0f %% of the melody on chord or pedal tones",
                          bar.section.c_str(), bar.bar, bar.startSeconds, 100 * bar.share);
            faults.push_back(line);
        }
    return faults;
}

}  // namespace mediagen
