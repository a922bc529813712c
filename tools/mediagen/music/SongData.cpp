// The demo's song: D minor, 120 beats a minute, a row is a sixteenth note
// (0.125 s), so every scene of the show starts on a beat. Section lengths in
// rows follow the scenes: eyes 92, castle 24 + 120, title 80, credits 88,
// witches 160, story 376 (the tale on the bell 128, then the theme on the
// lead 248, the same soft beat under both), bats 184, the frantic mix in six
// parts (64, 64, 64, 48, 48, 48) and the cadence under the endless beams.
//
// One tune runs through the show: the theme the bell plays over the castle
// (A D F E D, its answer over Bb and Gm, the turn to A) comes back on the
// music box, the lead, in the swarm and at the climax. The colour is dark:
// the flat second (Eb) and diminished chords (C#, B and G# diminished) stand
// between the minor chords, and a chromatic line falls under the bats.
//
// Chords change no closer than 3 s to a scene bound, so that every bound is
// the strongest change of the 2.5 s around it.
//
// The kick and the toms ring at a pitch (A1 and A2 as the instruments have
// them): their order lists transpose them, bar by bar, to a note of the
// chord over them (+5: D, +6: Eb, +7: E), so no drum rubs a semitone
// against the harmony.
#include "music/Instruments.h"
#include "music/Song.h"

namespace mediagen {

namespace {

// A token held for `rows` rows.
std::string hold(const std::string& token, int rows) {
    std::string text = token;
    for (int i = 1; i < rows; ++i) text += " .";
    return text;
}

std::string rest(int rows) { return hold(".", rows); }

// A figure over a set of notes: each digit of `shape` plays that note of
// `notes`, "." and "^" stand for themselves, spaces only help the eye.
std::string figure(const std::vector<std::string>& notes, const std::string& shape) {
    std::string text;
    for (char c : shape) {
        if (c == ' ') continue;
        const std::string token = c >= '0' && c <= '9' ? notes.at(size_t(c - '0')) : std::string(1, c);
        text += (text.empty() ? "" : " ") + token;
    }
    return text;
}

// A bass in eighths jumping between a root and its octave, for `rows` rows.
std::string octaves(const std::string& low, const std::string& high, int rows) {
    std::string text;
    for (int r = 0; r < rows; r += 2) text += (text.empty() ? "" : " ") + (r % 4 == 0 ? low : high) + " .";
    return text;
}

// The chords, as the pad voices them (their roots go to the bass).
const std::string Dm = "D3+F3+A3", Bb = "D3+F3+Bb3", Gm = "D3+G3+Bb3", A = "C#3+E3+A3", Eb = "Eb3+G3+Bb3",
                  CsDim = "C#3+E3+G3+Bb3", BDim = "B2+D3+F3", GsDim = "G#2+B2+D3+F3", AoverCs = "C#3+E3+A3",
                  DmOverC = "C3+D3+F3+A3", GmOverBb = "Bb2+D3+G3", A7 = "C#3+E3+G3+A3";

std::vector<Pattern> patterns() {
    return {
        // Long holds and rests.
        {"rest16", rest(16)},
        {"rest8", rest(8)},
        {"rest4", rest(4)},
        {"droneD", hold("D2+A2", 400)},
        {"airLong", hold("D5", 400)},  // cut at each section's end
        {"airSoft", hold("d5", 400)},
        {"airBright", hold("X", 400)},

        // Opening: a music box in the dark, a heartbeat, the match.
        {"bellEyesA", "D5 . . . . . . . A5 . . . . . . . F5 . . . . . E5 . . . . . . . . ."},
        {"bellEyesEnd", "D5 . . . . . . . . . . ."},
        {"heart", "o . . x . . . . . . . . . . . ."},
        {"matchStrike", "X . . . . . . . . . . ."},

        // Castle: the theme on the bell over the chords, in the 15 s of the
        // castle with the bat: it enters 4 s after the bat, struck in with one
        // long D (8 s on D minor,
        // so that the bat's arrival stays the clearest change), the last
        // phrase shortened to a bar and a half on A.
        {"themeBellCastle",
         "A4 . . . D5 . . . F5 . . . E5 . . . | D5 . . . . . . . A4 . . . . . . . "
         "G4 . . . Bb4 . . . D5 . . . C5 . . . | Bb4 . . . . . . . A4 . . . G4 . . . "
         "A4 . . . C#5 . . . E5 . . . A5 . . . | E5 . . . . . ^ ."},
        {"padDm", hold(Dm, 32)},
        {"padGm", hold(Gm, 32)},
        {"padA24", hold(A, 24)},
        {"bellLongD", hold("D5", 32)},
        {"padA724", hold(A7, 24)},
        {"bassLongDm", hold("D2", 32)},
        {"bassLongGm", hold("G1", 32)},
        {"bassLongA24", hold("A1", 24)},
        {"kickSlow", "X . . . . . . . . . . . . . . ."},
        {"arpDm8", figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.")},
        {"arpGm8", figure({"G3", "Bb3", "D4", "G4"}, "0.2.1.2. 3.2.1.2.")},
        {"arpA8", figure({"A3", "C#4", "E4", "A4"}, "0.2.1.2. 3.2.1.2.")},
        {"crash", "X . . . . . . . . . . . . . . ."},

        // Title: the theme's answer on the music box, over Bb, then the
        // flat second (Eb).
        {"padTitle", hold(Bb, 40) + " " + hold(Eb, 40)},
        {"bassTitle", octaves("Bb1", "Bb2", 40) + " " + octaves("Eb2", "Eb3", 40)},
        {"boxTitle",
         "Bb4 . . . D5 . . . F5 . . . G5 . . . | F5 . . . . . . . D5 . . . . . . . | F5 . . . Bb4 . . . "
         "G4 . . . Bb4 . . . | Eb5 . . . D5 . . . Bb4 . . . . . . . | G4 . . . . . . . Eb5 . . . . . . ."},
        {"hat8", "x . o . x . o . x . o . x . o ."},

        // Credits: the theme on the lead over the whole beat, to the
        // dominant and on to the flat second, held for 5 s before the
        // witches' D minor.
        {"padCredits", hold(Dm, 16) + " " + hold(Bb, 16) + " " + hold(A, 16) + " " + hold(Eb, 40)},
        {"bassCredits", octaves("D2", "D3", 16) + " " + octaves("Bb1", "Bb2", 16) + " " + octaves("A1", "A2", 16) + " " +
                            octaves("Eb2", "Eb3", 40)},
        {"leadCredits",
         "A4 . . . D5 . . . F5 . E5 . D5 . C5 . | D5 . . . . . F5 . Bb5 . A5 . G5 . F5 . "
         "E5 . . . . . . . C#5 . . . A4 . . . | Bb4 . . . Eb5 . . . G5 . . . F5 . Eb5 . "
         "G5 . . . . . . . Eb5 . . . . . . . | Bb4 . . . . . ^ ."},
        {"kick4", "X . . . x . . . X . . . x . . ."},
        {"kick4b", "X . . . x . . . X . . x x . . ."},
        {"kickHalf", "X . . . . . . . . . x . . . . ."},
        {"kickOne8", "X . . . . . . ."},
        {"kickBar8", "X . . . x . . ."},    // kick4b in halves, for a chord change mid-bar
        {"kickBar8b", "X . . x x . . ."},
        {"snare24", ". . . . x . . . . . . . x . . ."},
        {"snare24g", ". . . . x . . o . . o . x . . o"},
        {"snareAlt", ". . . . x . . . . . o . x . x ."},  // answers snare24g every other bar
        {"snareHalf", ". . . . . . . . X . . . . . . ."},
        {"snare8", ". . . . x . . ."},
        {"openOff", ". . x . . . x . . . x . . . x ."},

        // The witches on white, struck in with a chord: staccato
        // harpsichord figures, a diminished chord between the minor ones,
        // 8 s on the dominant at the end.
        {"hitDm", "D2+A2+D3+F3+A3 . . . . . . . . . . . . . . ."},
        {"hitCredits", "d3+a3+d4+f4 . . . . . . . . . . . . . . ."},  // softer and higher: the witches' stays the bigger cut
        {"witch1", "D5 . F5 . A5 . G#5 A5 D6 . A5 . F5 . D5 ."},
        {"witch2", "G4 . Bb4 . D5 . C#5 D5 G5 . D5 . Bb4 . G4 ."},
        {"witch3", "A4 . C#5 . E5 . D#5 E5 A5 . G5 . E5 . C#5 ."},
        {"witch4", "D5 F5 A5 F5 D5 F5 A5 D6 . . A5 . ^ . . ."},
        {"witch5", "Bb4 D5 F5 Bb5 F5 D5 Bb4 D5 F5 Bb5 F5 D5 Bb4 . . ."},
        {"witch6", "A4 C#5 E5 A5 E5 C#5 A4 C#5 E5 A5 C#6 A5 E5 . ^ ."},
        {"witchDim", "C#5 . E5 . G5 . F#5 G5 Bb5 . G5 . E5 . C#5 ."},
        {"padWitches", hold(Dm, 32) + " " + hold(CsDim, 16) + " " + hold(Dm, 16) + " " + hold(Gm, 16) + " " +
                           hold(CsDim, 16) + " " + hold(A7, 64)},
        {"bassWDm", "D2 . . . A2 . . . D2 . . . A2 . . ."},
        {"bassWGm", "G1 . . . D2 . . . G1 . . . D2 . . ."},
        {"bassWA", "A1 . . . E2 . . . A1 . . . E2 . . ."},
        {"bassWBb", "Bb1 . . . F2 . . . Bb1 . . . F2 . . ."},
        {"bassWCs", "C#2 . . . G2 . . . C#2 . . . E2 . . ."},
        // Long notes on the chords, never a semitone under the figures' turns.
        {"bellWitch", hold("A4", 16) + " " + hold("D5", 16) + " " + hold("E5", 16) + " " + hold("D5", 16) + " " +
                          hold("Bb4", 16) + " " + hold("Bb4", 16) + " " + hold("C#5", 16) + " " + hold("E5", 16) + " " +
                          hold("C#5", 16) + " " + hold("E5", 14) + " ^ ."},

        // The story over the fire: the tale's tune on the bell, then the
        // theme on the lead, over one soft beat from the scene's start.
        {"padStory", hold(Dm, 32) + " " + hold(Dm, 32) + " " + hold(Bb, 32) + " " + hold(A7, 32)},
        {"bassStory", hold("D2", 32) + " " + hold("D2", 32) + " " + hold("Bb1", 32) + " " + hold("A1", 32)},
        {"arpStory", figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"Bb3", "D4", "F4", "Bb4"}, "0.2.1.2. 3.2.1.2. 0.2.1.2. 3.2.1.2.") + " " +
                         figure({"A3", "C#4", "E4", "A4"}, "0.2.1.2. 3.2.1.2. 0.2.1.2. 3.2.1.2.")},
        {"leadStory",
         "F5 . . . . . . . E5 . . . D5 . . . | C5 . . . . . . . A4 . . . . . . . "
         "A4 . . . D5 . . . E5 . . . F5 . . . | D5 . . . . . . . ^ . . . . . . ."},
        {"leadStory2",
         "F5 . . . . . . . D5 . . . Bb4 . . . | D5 . . . . . . . F5 . . . . . . . "
         "C#5 . . . E5 . . . A5 . . . G5 . . . | E5 . . . . . . . C#5 . . . ^ . . ."},
        {"crackle", "o . . . . . o . . . . o . . . . . . o . . . . . . o . . . o . ."},
        // A7 rather than A: its G stays through the turns from Gm and Eb.
        {"padTheme", hold(Dm, 16) + " " + hold(Bb, 16) + " " + hold(Gm, 16) + " " + hold(A7, 16) + " " +
                         hold(Dm, 16) + " " + hold(Bb, 16) + " " + hold(Eb, 16) + " " + hold(A7, 16) + " " +
                         hold(Gm, 16) + " " + hold(Eb, 16) + " " + hold(CsDim, 16) + " " + hold(A7, 72)},
        {"bassTheme", hold("D2", 16) + " " + hold("Bb1", 16) + " " + hold("G1", 16) + " " + hold("A1", 16) + " " +
                          hold("D2", 16) + " " + hold("Bb1", 16) + " " + hold("Eb2", 16) + " " + hold("A1", 16) + " " +
                          hold("G1", 16) + " " + hold("Eb2", 16) + " " + hold("C#2", 16) + " " + hold("A1", 72)},
        {"arpTheme", figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "Bb4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "G4", "Bb4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"C#4", "E4", "G4", "A4"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "A4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "F4", "Bb4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"Eb4", "G4", "Bb4", "Eb5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"C#4", "E4", "G4", "A4"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"D4", "G4", "Bb4", "D5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"Eb4", "G4", "Bb4", "Eb5"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"C#4", "E4", "G4", "Bb4"}, "0.2.1.2. 3.2.1.2.") + " " +
                         figure({"C#4", "E4", "G4", "A4"},
                                "0.2.1.2. 3.2.1.2. 0.2.1.2. 3.2.1.2. 0.2.1.2. 3.2.1.2. 0.2.1.2. 3.2.1.2. 0.2.1.2.")},
        {"leadTheme",
         // Dm Bb Gm A7: the theme as the credits sang it, its first bar soft:
         // mid-scene, the lead's entry is no scene's change.
         "a4 . . . d5 . . . f5 . e5 . d5 . c5 . | d5 . . . . . F5 . Bb5 . . . G5 . F5 . "
         "G5 . . . . . F5 . D5 . . . Bb4 . C5 . | C#5 . . . E5 . . . A5 . . . G5 . E5 . "
         // Dm Bb Eb A7: its answer an octave up, the flat second.
         "F5 . . . A5 . . . D6 . C6 . A5 . F5 . | F5 . . . . . D5 . Bb5 . A5 . G5 . F5 . "
         "G5 . Bb5 . Eb6 . . . D6 . Bb5 . G5 . Bb5 . | A5 . . . . . . . E5 . C#5 . A4 . . . "
         // Gm Eb C#dim: darker.
         "D6 . . . Bb5 . . . G5 . A5 . Bb5 . . . | Eb6 . . . . . . . D6 . . . Bb5 . . . "
         "C#6 . . . . . . . Bb5 . . . G5 . E5 . "
         // A7 for 9 s: the dominant waits for the swarm.
         "E5 . . . . . . . C#5 . . . . . . . | A4 . . . C#5 . . . E5 . . . G5 . . . "
         "A5 . . . . . . . G5 . . . E5 . . . | C#5 . . . . . . . . . . . . . . . "
         "A4 . . . . . . . ^ . . . . . . ."},

        // The bat swarm: a chromatic line falls under the chords (D C# C B
        // Bb A, G# back to A), the theme in long notes over a fluttering
        // harpsichord and a four-beat pulse, and the flat second at its end.
        {"padBats", hold(Dm, 24) + " " + hold(AoverCs, 16) + " " + hold(DmOverC, 16) + " " + hold(BDim, 16) + " " +
                        hold(GmOverBb, 16) + " " + hold(A7, 16) + " " + hold(GsDim, 16) + " " + hold(A7, 16) + " " +
                        hold(Dm, 16) + " " + hold(Eb, 32)},
        {"bassBats", hold("D2", 24) + " " + hold("C#2", 16) + " " + hold("C2", 16) + " " + hold("B1", 16) + " " +
                         hold("Bb1", 16) + " " + hold("A1", 16) + " " + hold("G#1", 16) + " " + hold("A1", 16) + " " +
                         hold("D2", 16) + " " + hold("Eb2", 32)},
        {"flutterBats", figure({"D4", "F4", "A4", "D5"}, "0123 2101 2321 0123 2101 2321") + " " +
                            figure({"C#4", "E4", "A4", "C#5"}, "0123 2101 2321 0123") + " " +
                            figure({"C4", "F4", "A4", "D5"}, "0123 2101 2321 0123") + " " +
                            figure({"B3", "D4", "F4", "B4"}, "0123 2101 2321 0123") + " " +
                            figure({"Bb3", "D4", "G4", "Bb4"}, "0123 2101 2321 0123") + " " +
                            figure({"A3", "C#4", "E4", "G4"}, "0123 2101 2321 0123") + " " +
                            figure({"G#3", "B3", "D4", "F4"}, "0123 2101 2321 0123") + " " +
                            figure({"A3", "C#4", "E4", "G4"}, "0123 2101 2321 0123") + " " +
                            figure({"D4", "F4", "A4", "D5"}, "0123 2101 2321 0123") + " " +
                            figure({"Eb4", "G4", "Bb4", "Eb5"}, "0123 2101 2321 0123 0123 2101 2321 0123")},
        {"leadBats",
         "A4 . . . D5 . . . F5 . . . E5 . . . D5 . . . . . . . | E5 . . . . . . . C#5 . . . . . . . "
         "C5 . . . . . . . A4 . . . . . . . | B4 . . . . . . . D5 . . . F5 . . . "
         "Bb4 . . . . . . . D5 . . . G5 . . . | E5 . . . . . . . C#5 . . . A4 . . . "
         "D5 . . . . . . . B4 . . . G#4 . . . | A4 . . . . . . . C#5 . . . E5 . . . "
         "F5 . . . . . . . D5 . . . . . . . | Eb5 . . . . . . . . . . . . . . . G5 . . . . . . . Bb4 . . . ^ . . ."},
        {"bellHit", "D5 . . . . . . . . . . . . . . ."},
        {"bellHitEnd", "D5 . . . . . . . . . . . . . . ^"},  // damped before the flat second
        {"tom8", "x . o . x . o . x . o . X . x x"},
        {"tomPulse", "x . . . . . o . x . . . . . . ."},

        // The frantic mix: an arc over six parts, each on a chord of its own
        // with new material from its first row: Dm, the flat second, the
        // dominant, G# diminished, Dm for the breakdown, the climax from Bb
        // to A. No two neighbours but the breakdown's share a note.
        // 1: the riff alone over the beat, its first 4 s played softly: the
        // arc starts low (the breakdown alone is too short to give the six
        // parts a loudness range of 4 LU).
        {"padF1", hold("d3+f3+a3", 32) + " " + hold(Dm, 32)},
        {"bassF1", octaves("d2", "d3", 32) + " " + octaves("D2", "D3", 32)},
        {"riffF1", figure({"d4", "f4", "a4", "d5", "c5"}, "0.02 .01. 0.02 .32. 0.02 .01. 0.02 .34.") + " " +
                       figure({"D4", "F4", "A4", "D5", "E5"}, "0.02 .01. 0.02 .32. 0.02 .01. 0.02 .34.")},
        // 2: with the flashes, the theme on the lead and the hi-hats, on
        // the flat second, struck in with a soft chord.
        {"hitEb", "eb2+bb2+eb3+g3+bb3 . . . . . . . . . . . . . . ."},
        {"padF2", hold(Eb, 64)},
        {"bassF2", octaves("Eb2", "Eb3", 64)},
        {"riffF2", figure({"Eb4", "G4", "Bb4", "Eb5"}, "0123 2101 2321 0123 0123 2101 2321 0123") + " " +
                       figure({"Eb4", "G4", "Bb4", "Eb5"}, "0123 2101 2321 0123 0123 2101 2321 0123")},
        {"leadF2",
         "Eb5 . . . G5 . . . Bb5 . . . A5 . G5 . | Eb6 . . . . . . . Bb5 . . . G5 . . . "
         "Eb5 . . . G5 . . . Bb5 . . . D6 . Bb5 . | G5 . . . . . . . Eb5 . . . Bb4 . ^ ."},
        {"hat16", "x o o x o o x o x o o x o o x o"},
        {"tick16", "x o x o x o x o x o x o x o x o"},  // the climax's shaker, on the fire's ticks
        // 3: the hovering bat on the dominant: the theme on the bell, struck
        // chords on the offbeats and the toms.
        {"padF3", hold(A, 64)},
        {"bassF3", octaves("A1", "A2", 64)},
        {"leadF3",
         "E5 . . . A5 . . . C#6 . . . B5 . A5 . | E5 . . . . . . . C#5 . . . A4 . . . "
         "E5 . . . A5 . . . C#6 . . . E6 . C#6 . | A5 . . . . . . . E5 . . . . . ^ ."},
        {"stabsF3", "c#3+e3+a3 . . . . . . . . . . . . . . . | . . . . . . c#3+e3+a3 . . . . . . . . . "},
        // 4: the corpse on a diminished chord, the snare doubled, the lead
        // circling high.
        {"padF4", hold(GsDim, 48)},
        {"bassF4", figure({"G#1", "G#2", "D2"}, "0010 0102 0010 0102 0010 0102 0010 0102 0010 0102 0010 0102")},
        {"riffF4", figure({"G#4", "B4", "D5", "F5"}, "0121 0121 0121 0323 0121 0121 0121 0323 0121 0323 0121 0323")},
        {"leadF4", "B5 . . . . . . . G#5 . . . F5 . . . | D6 . . . . . . . B5 . . . G#5 . . . "
                   "B5 . . . . . . . . . . . G#5 . . ^"},
        {"snare16", "x . x . x . x . x . x . x x x x"},
        // 5: the breakdown: the chord alone, the bell low, the toms on the
        // key's fifth, the noise rising into the climax.
        {"padBreak", hold(Dm, 48)},
        {"bassBreak", hold("D2", 48)},
        {"bellBreak", "D5 . . . . . . . . . . . A4 . . . | F5 . . . D5 . A4 . D5 . . . F5 . . . "
                      "A5 . . . F5 . D5 . A4 . . . ^ . . ."},
        {"tomBreak", "x . . . . . . . . . . . . . . . | x . . . o . . . x . . o x . o . | x . o . x . o . x o x o X o X X"},
        {"riserBreak", rest(16) + " " + hold("D3", 31) + " ^"},
        // 6: the climax: everything, the theme at the top of the lead, from
        // the sixth to the dominant.
        {"hitBb", "bb1+f2+bb2+d3+f3 . . . . . . . . . . . . . . ."},
        {"padF6", hold(Bb, 24) + " " + hold(A, 24)},
        // Played lighter than the band: at the top of the arc the kick and
        // the chords carry the low end, the highs the excitement.
        {"bassF6", figure({"bb1", "bb2"}, "0001 0001 0001 0101 0001 0101") + " " +
                       figure({"a1", "a2"}, "0001 0001 0001 0101 0001 0101")},
        {"riffF6", figure({"D4", "F4", "Bb4", "D5", "F5"}, "0123 4321 0123 4321 0123 4321") + " " +
                       figure({"C#4", "E4", "A4", "C#5", "E5"}, "0123 4321 0123 4321 0123 4321")},
        {"leadF6", "F5 . . . Bb5 . . . D6 . . . C6 . Bb5 . | F5 . . . . . . . "
                   "C#6 . . . . . . . | A5 . . . E5 . . . C#5 . . . E5 . . . "},

        // The end: the band drops out, and the plagal cadence breathes: Gm
        // for 4 s, then Dm for 4 s and the tail, ringing out.
        {"outroPad", hold(Gm, 32) + " " + hold("D3+F3+A3+D4", 20) + " ^ " + rest(11)},
        {"outroBass", hold("d2", 52) + " ^ " + rest(11)},  // a pedal under both chords
        {"outroBell", hold("d5", 32) + " " + hold("a4", 32)},
    };
}

Song buildSong() {
    Song song;
    song.rowSeconds = 0.125;
    song.tailSeconds = 3.0;
    song.fadeSeconds = 5.0;
    song.delaySeconds = 0.375;  // a dotted eighth
    song.delayFeedback = 0.42;
    song.reverbRoom = 0.7;
    song.reverbDamping = 0.45;
    song.tracks = {
        {"drone", instruments::drone()}, {"pad", instruments::pad()},     {"bell", instruments::bell()},
        {"bass", instruments::bass()},   {"lead", instruments::lead()},   {"pluck", instruments::pluck()},
        {"kick", instruments::kick()},   {"snare", instruments::snare()}, {"hat", instruments::hat()},
        {"open", instruments::openHat()}, {"tom", instruments::tom()},    {"riser", instruments::riser()},
        {"crackle", instruments::crackle()}, {"hit", instruments::hit()}, {"halo", instruments::halo()},
        {"air", instruments::air()},
    };
    song.patterns = patterns();
    // Loudness and density follow the picture's motion (Analysis.h holds it
    // per scene): the still eyes and castle softest, then the story, the
    // swarm and the witches, the title and credits over the moving beams,
    // and the flashing frantic scenes loudest, rising to the climax but for
    // the breakdown. Every scene starts with its own change of instruments
    // or chord on its first row; nothing before a bound (no stop, fill or
    // roll) changes the sound more than the bound does.
    song.sections = {
        // 0 - 11.5 s: eyes in the dark.
        {"eyes", 92,
         // The air only after 3 s: its noise costs the coded track bytes, and
         // the web page starts on the first 32 KB, which must hold 2 s.
         {{"air", {"rest16", "rest8", "airSoft"}}, {"drone", {"droneD"}},
          {"bell", {"rest16", "bellEyesA", "bellEyesA", "bellEyesEnd"}},
          {"kick", {"rest16", "rest16", "heart", "rest16", "rest16", "rest8", "rest4"}}},
         -11.9},
        // 11.5 - 14.5 s: the match struck, the castle fades in on the
        // dominant, which the bat's arrival resolves.
        {"castleFade", 24,
         {{"air", {"airSoft"}}, {"pad", {"padA24"}}, {"hat", {"matchStrike", "rest8", "rest4"}}},
         -5.8},
        // 14.5 - 29.5 s: the bat arrives: the theme on the bell, the bass and
        // the slow kick.
        {"castle", 120,
         {{"air", {"airSoft"}}, {"pad", {"padDm", "padDm", "padGm", "padA724"}},
          {"bell", {"bellLongD", "themeBellCastle"}},
          {"bass", {"bassLongDm", "bassLongDm", "bassLongGm", "bassLongA24"}},
          {"pluck", {"arpDm8", "arpDm8", "arpDm8", "arpDm8", "arpGm8", "arpGm8", "arpA8", "arpA8"}},
          {"kick", {"kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow+5", "kickSlow+5", "kickSlow", "rest8"}}},
         -11.7},
        // 29.5 - 39.5 s: title page: the theme's answer on a music box over
        // the hi-hats, Bb then Gm.
        {"title", 80,
         {{"air", {"airSoft"}}, {"pad", {"padTitle"}},
          {"bass", {"bassTitle"}},
          {"pluck", {"boxTitle+12"}},  // a music box
          {"hat", {"hat8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16"}}},
         -9.8, 3.0},
        // 39.5 - 50.5 s: credits, the theme on the lead over the whole beat,
        // ending on the flat second (Eb) for the witches' D minor.
        {"credits", 88,
         {{"air", {"airSoft"}}, {"pad", {"padCredits"}},
          {"bass", {"bassCredits"}},
          {"lead", {"leadCredits"}},
          {"kick", {"kick4", "kick4+5", "kick4", "kick4b+6", "kick4+6", "kickOne8+6"}},
          {"snare", {"snare24", "snare24", "snare24", "snare24g", "snare24", "snare8"}},
          {"hat", {"hat8", "hat8", "hat8", "hat8", "hat8", "rest8"}},
          {"open", {"crash", "openOff", "openOff", "openOff", "openOff", "rest8"}},
          {"hit", {"hitCredits", "rest16", "rest16", "rest16", "rest16", "rest8"}}},
         -10.6, 3.0},
        // 50.5 - 70.5 s: witches on white, struck in with a chord: the
        // harpsichord without hi-hats.
        {"witches", 160,
         {{"air", {"airSoft"}}, {"hit", {"hitDm", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16"}},
          {"pluck", {"witch1", "witch1", "witchDim", "witch4", "witch2", "witchDim", "witch3", "witch6", "witch3",
                     "witch6"}},
          {"bass", {"bassWDm", "bassWDm", "bassWCs", "bassWDm", "bassWGm", "bassWCs", "bassWA", "bassWA", "bassWA",
                    "bassWA"}},
          {"pad", {"padWitches"}},
          {"bell", {"bellWitch"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf+7", "kickHalf", "kick4+5", "kick4+7", "kick4", "kick4", "kick4",
                    "kick4b"}},
          {"snare", {"snare24g"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "crash", "rest16", "rest16", "rest16", "rest16",
                    "openOff"}}},
         -8.4, 3.0},
        // 70.5 - 86.5 s: the story rises over the fire, the soft beat from
        // the scene's first row: the tale's tune on the bell and its answer.
        {"story", 128,
         {{"air", {"airSoft"}}, {"pad", {"padStory"}},
          {"bass", {"bassStory"}},
          {"pluck", {"arpStory"}},
          {"bell", {"leadStory", "leadStory2"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf+5", "kickHalf+5", "kickHalf", "kickHalf"}},
          {"snare", {"snareHalf"}},
          {"crackle", {"crackle", "crackle", "crackle", "crackle"}}},
         -10.7},
        // 86.5 - 117.5 s: the theme on the lead over the same beat, through
        // the flat second and a diminished chord, back to A.
        {"storyTheme", 248,
         {{"air", {"airSoft"}}, {"pad", {"padTheme"}},
          {"bass", {"bassTheme"}},
          {"pluck", {"arpTheme"}},
          {"lead", {"leadTheme"}},
          {"kick", {"kickHalf", "kickHalf+5", "kickHalf+5", "kickHalf", "kickHalf", "kickHalf+5", "kickHalf+6", "kickHalf",
                    "kickHalf+5", "kickHalf+6", "kickHalf+7", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickOne8"}},
          {"snare", {"snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf",
                     "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf",
                     "snareHalf", "rest8"}},
          {"crackle", {"crackle", "crackle", "crackle", "crackle", "crackle", "crackle", "crackle", "rest16", "rest8"}}},
         -11.5, 3.0},
        // 117.5 - 140.5 s: the bat swarm hangs in the dark: the chromatic
        // line, the harpsichord fluttering, a four-beat pulse on the toms.
        {"bats", 184,
         {{"air", {"airLong"}}, {"pad", {"padBats"}},
          {"bass", {"bassBats"}},
          {"pluck", {"flutterBats"}},
          {"lead", {"leadBats"}},
          {"bell", {"bellHit", "rest16", "rest16", "rest16", "bellHit", "rest16", "rest16", "rest16", "rest8",
                    "bellHitEnd", "rest16", "rest16"}},
          // The drums follow the falling line, each bar on a note of both
          // chords it spans.
          {"kick", {"kick4+5", "kick4", "kick4", "kick4+5", "kick4+5", "kick4-2", "kick4+2", "kick4+2", "kick4",
                    "kick4+8", "kick4+6", "kickOne8+6"}},
          {"tom", {"tomPulse+5", "tomPulse", "tomPulse", "tomPulse+5", "tomPulse+5", "tomPulse-2", "tomPulse+2",
                   "tomPulse+2", "tomPulse", "tomPulse-4", "tomPulse-6", "rest8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16",
                    "rest16", "rest8"}}},
         -12.5, 3.0},
        // 140.5 - 182.5 s: the frantic mix, an arc, each part with its own
        // set of instruments: the riff alone over a half-time beat, the
        // theme and the whole beat with the flashes, the hovering bat on
        // struck chords and toms, the corpse with the snare doubled, the
        // breakdown and the climax.
        {"frantic1", 64,
         {{"air", {"airSoft"}}, {"pad", {"padF1"}}, {"bass", {"bassF1"}}, {"pluck", {"riffF1"}},
          {"kick", {"kickHalf"}}, {"snare", {"snareHalf"}}},
         -6.3, 3.0},
        {"frantic2", 64,
         {{"air", {"airSoft"}}, {"hit", {"hitEb", "rest16", "rest16", "rest16"}},
          {"pad", {"padF2"}}, {"bass", {"bassF2"}}, {"pluck", {"riffF2"}}, {"lead", {"leadF2"}},
          {"kick", {"kick4+6", "kick4+6", "kick4+6", "kick4b+6"}}, {"snare", {"snare24g", "snareAlt"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}},
         -11.7, 4.5},
        {"frantic3", 64,
         {{"air", {"airLong"}}, {"pad", {"padF3"}}, {"bass", {"bassF3"}}, {"bell", {"leadF3-12"}},
          {"hit", {"stabsF3"}},  // one bar, again and again
          {"kick", {"kick4b"}}, {"tom", {"tom8"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}},
         -12.6, 4.5},
        {"frantic4", 48,
         {{"air", {"airSoft"}}, {"pad", {"padF4"}}, {"bass", {"bassF4"}}, {"pluck", {"riffF4"}}, {"lead", {"leadF4"}},
          {"kick", {"kick4b+5"}}, {"snare", {"snare16"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}},
         -11.5, 5.0},
        {"frantic5", 48,
         {{"air", {"airLong"}}, {"pad", {"padBreak"}}, {"bass", {"bassBreak"}}, {"bell", {"bellBreak"}}, {"tom", {"tomBreak"}},
          {"riser", {"riserBreak"}}},
         -13.4},
        {"frantic6", 48,
         {{"air", {"airBright"}}, {"hit", {"hitBb", "rest16", "rest16"}}, {"crackle", {"tick16"}},
          {"pad", {"padF6"}}, {"bass", {"bassF6"}}, {"pluck", {"riffF6"}}, {"lead", {"leadF6"}},
          {"kick", {"kick4b+5", "kickBar8+5", "kickBar8b", "kick4"}}, {"snare", {"snare24g", "snareAlt", "snare24g"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}},
         -9.6, 5.0},
        // From 182.5 s: the endless beams. The band drops out, the bell
        // rings over the chords, and the cadence breathes.
        {"beams", 64,
         {{"air", {"airSoft"}}, {"halo", {"outroPad"}}, {"bell", {"outroBell"}}, {"bass", {"outroBass"}}},
         -12.5},
    };
    return song;
}

}  // namespace

const Song& murkwenSong() {
    static const Song song = buildSong();
    return song;
}

}  // namespace mediagen
