/*
 * Expands the song's order lists into rows and derives notes, clashes, chord-tone shares, hat time
 * and onsets from them, without rendering sound. One shared walk serves soundingNotes, hatSeconds
 * and onsetTimes, which each pass in their own visitor. The note list from soundingNotes then
 * feeds clashes and chordToneShares; both stop scanning at the first note that starts too late, so
 * the list must stay sorted by start. Nothing is kept between calls: each walk validates and
 * parses the song again.
 */
#include "music/Harmony.h"

#include "music/Renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mediagen {

namespace {

// One item of a track's order list, resolved to its parsed rows. The rows belong to walkSong's
// pattern map, so an entry must not outlive that call.
struct Entry {
    const std::vector<PatternRow>* rows;
    int transpose;
};

// Calls visit(track, songRow, row, transpose, sectionIndex, rowInSection) for
// every row of every track that has an order list in its section, and
// silent(track, songRow) where a track without a list meets a section start.
template <typename Visit, typename Silent>
void walkSong(const Song& song, Visit visit, Silent silent) {
    validateSong(song);
    // Filled completely before the walk starts and not changed afterwards, because the entries
    // point into its values.
    std::map<std::string, std::vector<PatternRow>> patterns;
    for (const Pattern& pattern : song.patterns) patterns[pattern.name] = parsePattern(pattern);
    long row = 0;
    for (size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        // Tracks are walked one after another within a section, so visits run in time order for a
        // single track but not across tracks. Visitors that need one timeline must sort their
        // results.
        for (size_t t = 0; t < song.tracks.size(); ++t) {
            std::vector<Entry> entries;
            for (const auto& [name, list] : section.orders)
                if (name == song.tracks[t].name)
                    for (const std::string& entry : list) {
                        const PatternReference reference = parseReference(entry);
                        entries.push_back({&patterns.at(reference.name), reference.transpose});
                    }
            if (entries.empty()) {
                silent(t, row);
                continue;
            }
            // The list repeats until the section is full and starts from its first entry in each
            // section. With patterns of 16 and 32 rows the cycle is 48: row 70 gives offset 22,
            // which passes the first pattern and lands on row 6 of the second.
            long cycle = 0;
            for (const Entry& entry : entries) cycle += long(entry.rows->size());
            for (long r = 0; r < section.rows; ++r) {
                long offset = r % cycle;
                size_t e = 0;
                while (offset >= long(entries[e].rows->size())) offset -= long(entries[e++].rows->size());
                visit(t, row + r, (*entries[e].rows)[offset], entries[e].transpose, s, r);
            }
        }
        row += section.rows;
    }
}

double seconds(const Song& song, long row) { return double(row) * song.rowSeconds; }

long totalRows(const Song& song) {
    long rows = 0;
    for (const Section& section : song.sections) rows += section.rows;
    return rows;
}

bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<SoundingNote> soundingNotes(const Song& song) {
    std::vector<SoundingNote> notes;
    std::vector<std::vector<size_t>> open(song.tracks.size());  // notes still sounding, per track
    // Taking the minimum means a close can only shorten a note: one that has already died away
    // keeps its earlier end when the release comes later.
    auto close = [&](size_t track, double at) {
        for (size_t n : open[track]) notes[n].end = std::min(notes[n].end, at);
        open[track].clear();
    };
    walkSong(
        song,
        [&](size_t t, long songRow, const PatternRow& current, int transpose, size_t, long) {
            const Instrument& instrument = song.tracks[t].instrument;
            const double at = seconds(song, songRow);
            if (current.kind == PatternRow::Kind::Release) close(t, at);
            if (current.kind != PatternRow::Kind::Play) return;
            // Closing once per row, before the loop, lets the notes of one row sound together even
            // on a mono instrument. A row whose notes are all skipped below still cuts what
            // sounded before.
            if (instrument.mono) close(t, at);
            for (const auto& [midi, velocity] : current.notes) {
                if (midi < 0 || (instrument.oscillators.empty() && instrument.noise > 0)) continue;  // a drum's hit, or noise alone
                // Without sustain the note has died to a tenth 2.3 decay times after its attack.
                const double dies = instrument.amp.sustain > 0
                                        ? 1e9
                                        : at + instrument.amp.attack + instrument.amp.decay * std::log(10.0);
                open[t].push_back(notes.size());
                notes.push_back({t, midi + transpose, at, dies});
            }
        },
        [&](size_t t, long songRow) { close(t, seconds(song, songRow)); });
    const double end = seconds(song, totalRows(song));
    for (size_t t = 0; t < open.size(); ++t) close(t, end);
    std::sort(notes.begin(), notes.end(), [](const SoundingNote& a, const SoundingNote& b) { return a.start < b.start; });
    return notes;
}

std::vector<Clash> clashes(const std::vector<SoundingNote>& notes, const Song&, double from, double minimumSeconds) {
    std::vector<Clash> spans;
    for (size_t i = 0; i < notes.size(); ++i)
        for (size_t j = i + 1; j < notes.size() && notes[j].start < notes[i].end; ++j) {
            const int interval = std::abs(notes[i].midi - notes[j].midi);
            // Lets through 1, 13, 25 and so on; a major seventh (11) fails. Two notes of the same
            // track are compared as well.
            if (interval % 12 != 1) continue;
            // A clash already sounding at `from` is not dropped but counted from there on.
            const double start = std::max({notes[i].start, notes[j].start, from});
            const double end = std::min(notes[i].end, notes[j].end);
            if (end > start)
                spans.push_back({start, end, std::min(notes[i].midi, notes[j].midi), std::max(notes[i].midi, notes[j].midi)});
        }
    std::sort(spans.begin(), spans.end(), [](const Clash& a, const Clash& b) { return a.start < b.start; });
    // Merging goes by time alone, whatever the pitches, and comes before the length test: spans of
    // 1.00-1.06 and 1.05-1.12 s pass a minimum of 0.1 s together, though neither would alone. The
    // small tolerance joins spans that merely touch despite rounding.
    std::vector<Clash> merged;
    for (const Clash& span : spans) {
        if (!merged.empty() && span.start <= merged.back().end + 1e-9)
            merged.back().end = std::max(merged.back().end, span.end);
        else
            merged.push_back(span);
    }
    std::vector<Clash> long_;
    for (const Clash& span : merged)
        if (span.end - span.start >= minimumSeconds - 1e-9) long_.push_back(span);
    return long_;
}

std::vector<BarHarmony> chordToneShares(const std::vector<SoundingNote>& notes, const Song& song) {
    std::vector<BarHarmony> bars;
    long row = 0;
    for (const Section& section : song.sections) {
        for (long barStart = 0, bar = 1; barStart < section.rows; barStart += rowsPerBar, ++bar) {
            long onChord = 0, melody = 0;
            bool harmonyHeard = false;
            for (long r = barStart; r < std::min<long>(barStart + rowsPerBar, section.rows); ++r) {
                // Sampling at the middle of the row keeps clear of notes that start or end exactly
                // on a row's edge. A note that dies before the middle is not counted on that row.
                const double at = seconds(song, row + r) + 0.5 * song.rowSeconds;
                unsigned harmony = 0;  // pitch classes as bits
                std::vector<int> tune;
                for (size_t n = 0; n < notes.size() && notes[n].start <= at; ++n) {
                    if (notes[n].end <= at) continue;
                    const std::string& track = song.tracks[notes[n].track].name;
                    if (named(chordTracks, track) || named(pedalTracks, track))
                        harmony |= 1u << (notes[n].midi % 12);
                    else
                        tune.push_back(notes[n].midi);
                }
                // Melody over a row without harmony is left out of the share instead of counting
                // as off the chord.
                if (harmony == 0) continue;
                harmonyHeard = true;
                for (int midi : tune) {
                    ++melody;
                    // A pad on 60, 64 and 67 sets bits 0, 4 and 7. Melody note 76 falls on bit 4
                    // and counts; 74 falls on bit 2 and does not, so the two give a share of 0.5.
                    onChord += (harmony >> (midi % 12)) & 1u;
                }
            }
            const double share = harmonyHeard && melody > 0 ? double(onChord) / double(melody) : -1.0;
            bars.push_back({section.name, int(bar), seconds(song, row + barStart), share});
        }
        row += section.rows;
    }
    return bars;
}

double hatSeconds(const Song& song) {
    std::map<long, bool> barsStruck;  // song row of the bar's start -> struck
    std::vector<long> sectionStart;
    long row = 0;
    for (const Section& section : song.sections) {
        sectionStart.push_back(row);
        row += section.rows;
    }
    walkSong(
        song,
        [&](size_t t, long, const PatternRow& current, int, size_t s, long r) {
            if (song.tracks[t].name != "hat" || current.kind != PatternRow::Kind::Play) return;
            // The integer division rounds down to the bar's first row: row 37 of a section gives
            // 32. Further strikes in the same bar meet the same key, so the bar counts once.
            barsStruck[sectionStart[s] + r / rowsPerBar * rowsPerBar] = true;
        },
        [](size_t, long) {});
    double total = 0;
    for (size_t s = 0; s < song.sections.size(); ++s)
        for (long bar = 0; bar < song.sections[s].rows; bar += rowsPerBar)
            if (barsStruck.count(sectionStart[s] + bar))
                total += std::min<long>(rowsPerBar, song.sections[s].rows - bar) * song.rowSeconds;
    return total;
}

}  // namespace mediagen

namespace mediagen {

std::vector<double> onsetTimes(const Song& song) {
    std::vector<double> times;
    walkSong(
        song,
        [&](size_t, long songRow, const PatternRow& current, int, size_t, long) {
            if (current.kind == PatternRow::Kind::Play) times.push_back(seconds(song, songRow));
        },
        [](size_t, long) {});
    // Needed because the walk goes track by track. Equal times are kept, so two tracks striking on
    // one row give two onsets.
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace mediagen
