// The demo's song: D minor, 120 beats a minute, a row is a sixteenth note
// (0.125 s), so every scene of the show starts on a beat. Section lengths in
// rows follow the scenes: eyes 92, castle 24 + 120, title 80, credits 88,
// witches 160, story 376 (a calm 128 and a beat of 248), bats 184, then the
// frantic mix in six parts (64, 64, 64, 48, 48, 48), and the cadence under
// the endless beams.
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

std::vector<Pattern> patterns() {
    return {
        // Long holds and rests.
        {"rest16", rest(16)},
        {"rest8", rest(8)},
        {"rest4", rest(4)},
        {"stop8", "^ " + rest(7)},  // lets the track's notes go: the band stops for a fill
        {"droneD", hold("D2+A2", 400)},

        // Opening: a music box in the dark, a heartbeat, the match.
        {"bellEyesA", "D5 . . . . . . . A5 . . . . . . . F5 . . . . . E5 . . . . . . . . ."},
        {"bellEyesEnd", "D5 . . . . . . . . . . ."},
        {"heart", "o . . x . . . . . . . . . . . ."},
        {"matchRise", ". . . . . . . . . . . . A3 . . . . . . . . . . . . . . ."},
        {"matchStrike", "X . . . . . . . . . . ."},

        // Castle: the theme on the bell over the chords.
        {"themeBell",
         "A4 . . . D5 . . . F5 . . . E5 . . . | D5 . . . . . . . A4 . . . . . . . "
         "Bb4 . . . D5 . . . F5 . . . G5 . . . | F5 . . . . . . . D5 . . . . . . . "
         "G4 . . . Bb4 . . . D5 . . . C5 . . . | Bb4 . . . . . . . A4 . . . G4 . . . "
         "A4 . . . C#5 . . . E5 . . . G5 . . . | E5 . . . . . . . C#5 . . . . . . . "
         "D5 . . . . . . . . . . . . . . ."},
        // The same theme in the 15 s of the castle with the bat: its first
        // phrase twice (8 s on D minor, so that the bat's arrival stays the
        // clearest change), the last shortened to a bar and a half on A.
        {"themeBellCastle",
         "A4 . . . D5 . . . F5 . . . E5 . . . | D5 . . . . . . . A4 . . . . . . . "
         "A4 . . . D5 . . . F5 . . . E5 . . . | D5 . . . . . . . A4 . . . . . . . "
         "G4 . . . Bb4 . . . D5 . . . C5 . . . | Bb4 . . . . . . . A4 . . . G4 . . . "
         "A4 . . . C#5 . . . E5 . . . A5 . . . | E5 . . . . . ^ ."},
        {"padA24", hold("C#3+E3+A3", 24)},
        {"bassLongA24", hold("A1", 24)},
        {"padDm", hold("D3+F3+A3", 32)},
        {"padBb", hold("D3+F3+Bb3", 32)},
        {"padGm", hold("D3+G3+Bb3", 32)},
        {"padA", hold("C#3+E3+A3", 32)},
        {"padC", hold("C3+E3+G3", 32)},
        {"padDm1", hold("D3+F3+A3", 16)},
        {"padDm24", hold("D3+F3+A3", 24)},
        {"padA8", hold("C#3+E3+A3", 8)},
        {"bassA8", hold("A1", 8)},
        {"padBb1", hold("D3+F3+Bb3", 16)},
        {"padGm1", hold("D3+G3+Bb3", 16)},
        {"padA1", hold("C#3+E3+A3", 16)},
        {"padC1", hold("C3+E3+G3", 16)},
        {"bassLongDm", hold("D2", 32)},
        {"bassD8", hold("D2", 8)},
        {"bassLongBb", hold("Bb1", 32)},
        {"bassLongGm", hold("G1", 32)},
        {"bassLongA", hold("A1", 32)},
        {"bassLongC", hold("C2", 32)},
        {"kickSlow", "X . . . . . . . . . . . . . . ."},
        {"tomSlow", ". . . . . . . . x . . . . . o ."},

        // The beat.
        {"kick4", "X . . . x . . . X . . . x . . ."},
        {"kick4b", "X . . . x . . . X . . x x . . ."},
        {"kickHalf", "X . . . . . . . . . x . . . . ."},
        {"kickFill", "X . . . X . X ."},
        {"kickOne8", "X . . . . . . ."},
        {"snare24", ". . . . x . . . . . . . x . . ."},
        {"snare24g", ". . . . x . . o . . o . x . . o"},
        {"snareAlt", ". . . . x . . . . . o . x . x ."},  // answers snare24g every other bar
        {"snareHalf", ". . . . . . . . X . . . . . . ."},
        {"snare8", ". . . . x . . ."},
        {"snareFill", "x . x x x x X X"},
        {"snareRoll",
         "x . . . x . . . x . x . x . x . x x x x X X X X"},
        {"hat8", "x . o . x . o . x . o . x . o ."},
        {"hat16", "x o o x o o x o x o o x o o x o"},
        {"openOff", ". . x . . . x . . . x . . . x ."},
        {"crash", "X . . . . . . . . . . . . . . ."},
        {"crackle", "o . . . . . o . . . . o . . . . . . o . . . . . . o . . . o . ."},

        // Bass lines, one bar each.
        {"bassDm", "D2 . D3 . D2 . D3 . D2 . D3 . D2 . C3 ."},
        {"bassBb", "Bb1 . Bb2 . Bb1 . Bb2 . Bb1 . Bb2 . Bb1 . F2 ."},
        {"bassGm", "G1 . G2 . G1 . G2 . G1 . G2 . G1 . F2 ."},
        {"bassA", "A1 . A2 . A1 . A2 . A1 . A2 . G2 . E2 ."},
        {"bassC", "C2 . C3 . C2 . C3 . C2 . C3 . C2 . Bb2 ."},
        {"bass16", "D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D3 A2 A2"},
        {"bass16Bb", "Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb2 F2 F2"},
        {"bass16A", "A1 A1 A2 A1 A1 A2 A1 A1 A2 A1 A1 A2 A1 A2 E2 E2"},

        // Arpeggios, one bar each.
        {"arpDm", "D4 F4 A4 D5 A4 F4 D4 F4 A4 D5 A4 F4 D4 F4 A4 F4"},
        {"arpBb", "D4 F4 Bb4 D5 Bb4 F4 D4 F4 Bb4 D5 Bb4 F4 D4 F4 Bb4 F4"},
        {"arpGm", "D4 G4 Bb4 D5 Bb4 G4 D4 G4 Bb4 D5 Bb4 G4 D4 G4 Bb4 G4"},
        {"arpA", "C#4 E4 A4 C#5 A4 E4 C#4 E4 A4 C#5 A4 E4 C#4 E4 A4 E4"},
        {"arpC", "C4 E4 G4 C5 G4 E4 C4 E4 G4 C5 G4 E4 C4 E4 G4 E4"},
        {"arpDm8", "D4 . A4 . F4 . A4 . D5 . A4 . F4 . A4 ."},
        {"arpC8", "C4 . G4 . E4 . G4 . C5 . G4 . E4 . G4 ."},
        {"arpBb8", "Bb3 . F4 . D4 . F4 . Bb4 . F4 . D4 . F4 ."},
        {"arpA8", "A3 . E4 . C#4 . E4 . A4 . E4 . C#4 . E4 ."},
        {"arpGm8", "G3 . D4 . Bb3 . D4 . G4 . D4 . Bb3 . D4 ."},

        // The theme on the lead, four bars over Dm Bb Gm A, and its answers.
        {"leadA",
         "A4 . . . D5 . . . F5 . E5 . D5 . C5 . | D5 . . . . . F5 . Bb5 . A5 . G5 . F5 . "
         "G5 . . . . . F5 . D5 . . . Bb4 . C5 . | C#5 . . . E5 . . . A5 . . . G5 . E5 ."},
        {"leadB",
         "F5 . . . A5 . . . D6 . C6 . A5 . F5 . | F5 . . . . . D5 . Bb5 . A5 . G5 . F5 . "
         "G5 . Bb5 . D6 . . . C6 . Bb5 . A5 . G5 . | A5 . . . . . . . E5 . C#5 . A4 . . ."},
        {"leadEnd", "D5 . . . . . . . . . . . ^ . . ."},
        {"leadC",
         "D6 . C6 . A5 . . . F5 . G5 . A5 . . . | Bb5 . A5 . F5 . . . D5 . E5 . F5 . . . "
         "E5 . C#5 . E5 . G5 . A5 . . . C#6 . . ^"},
        {"leadStory",
         "F5 . . . . . . . E5 . . . D5 . . . | C5 . . . . . . . A4 . . . . . . . "
         "A4 . . . D5 . . . E5 . . . F5 . . . | D5 . . . . . . . ^ . . . . . . ."},
        // Its answer, over Bb and A.
        {"leadStory2",
         "F5 . . . . . . . D5 . . . Bb4 . . . | D5 . . . . . . . F5 . . . . . . . "
         "C#5 . . . E5 . . . A5 . . . G5 . . . | E5 . . . . . . . C#5 . . . ^ . . ."},

        // The witches: staccato harpsichord figures.
        {"witch1", "D5 . F5 . A5 . G#5 A5 D6 . A5 . F5 . D5 ."},
        {"witch2", "G4 . Bb4 . D5 . C#5 D5 G5 . D5 . Bb4 . G4 ."},
        {"witch3", "A4 . C#5 . E5 . D#5 E5 A5 . G5 . E5 . C#5 ."},
        {"witch4", "D5 F5 A5 F5 D5 F5 A5 D6 . . A5 . ^ . . ."},
        {"witch5", "Bb4 D5 F5 Bb5 F5 D5 Bb4 D5 F5 Bb5 F5 D5 Bb4 . . ."},
        {"witch6", "A4 C#5 E5 A5 E5 C#5 A4 C#5 E5 A5 C#6 A5 E5 . ^ ."},
        {"bassWDm", "D2 . . . A2 . . . D2 . . . A2 . . ."},
        {"bassWGm", "G1 . . . D2 . . . G1 . . . D2 . . ."},
        {"bassWA", "A1 . . . E2 . . . A1 . . . E2 . . ."},
        {"bassWBb", "Bb1 . . . F2 . . . Bb1 . . . F2 . . ."},
        {"bellWitch", hold("A5", 16) + " " + hold("D6", 16) + " " + hold("A5", 16) + " " + hold("D6", 16) + " " +
                          hold("D6", 16) + " " + hold("C#6", 16) + " " + hold("D6", 16) + " " + hold("C#6", 16) + " " +
                          hold("E6", 16) + " " + hold("C#6", 16)},

        // The frantic mix: a falling chromatic riff over a pedal.
        // Over the pad's falling line D C# C B under F and A: the riff's top
        // note and the lead's long notes follow the line, F and A stay.
        {"padFrantic", hold("D3+F3+A3", 16) + " " + hold("C#3+F3+A3", 16) + " " + hold("C3+F3+A3", 16) + " " +
                           hold("B2+F3+A3", 16)},
        {"riff", "D5 A4 F4 A4 D5 A4 F5 A4 D5 A4 F4 A4 D5 F5 A5 F5 "
                 "C#5 A4 F4 A4 C#5 A4 F5 A4 C#5 A4 F4 A4 C#5 F5 A5 F5 "
                 "C5 A4 F4 A4 C5 A4 F5 A4 C5 A4 F4 A4 C5 F5 A5 F5 "
                 "B4 A4 F4 A4 B4 A4 F5 A4 B4 A4 F4 A4 B4 F5 A5 F5"},
        {"leadLine", "D6 . . . A5 . F5 . A5 . . . D6 . . . | C#6 . . . A5 . F5 . A5 . . . C#6 . . . "
                     "C6 . . . A5 . F5 . A5 . . . C6 . . . | B5 . . . A5 . F5 . A5 . . . B5 . ^ ."},
        // Dm Bb A, as leadC is written.
        {"padFrantic3", hold("D3+F3+A3", 16) + " " + hold("D3+F3+Bb3", 16) + " " + hold("C#3+E3+A3", 16)},
        {"riff3", "D5 A4 F4 A4 D5 A4 F5 A4 D5 A4 F4 A4 D5 F5 A5 F5 "
                  "D5 Bb4 F4 Bb4 D5 Bb4 F5 Bb4 D5 Bb4 F4 Bb4 D5 F5 Bb5 F5 "
                  "C#5 A4 E4 A4 C#5 A4 E5 A4 C#5 A4 E4 A4 C#5 E5 A5 E5"},
        {"bass16Three", "D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D3 A2 A2 "
                        "Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb1 Bb2 Bb1 Bb2 F2 F2 "
                        "A1 A1 A2 A1 A1 A2 A1 A1 A2 A1 A1 A2 A1 A2 E2 E2"},
        {"tom8", "x . o . x . o . x . o . X . x x"},
        // The last frantic part is back in the home key, Gm Bb A, and leaves
        // its dominant for the cadence under the beams.
        {"leadPivot", "G5 . Bb5 . D6 . Bb5 . G5 . Bb5 . D6 . G6 . | F5 . Bb5 . D6 . Bb5 . F5 . Bb5 . D6 . F6 . "
                      "E5 . A5 . C#6 . E6 . C#6 . . . A5 . . ^"},
        // The toms' break: one chord for its 6 s, the lead climbing it.
        {"padBreak", hold("D3+F3+A3", 48)},
        {"leadBreak", "D6 . . . A5 . F5 . A5 . . . D6 . . . | F6 . . . D6 . A5 . D6 . . . F6 . . . "
                      "A6 . . . F6 . D6 . A5 . . . ^ . . ."},
        {"bellHit", "D6 . . . . . . . . . . . . . . ."},

        // The end: one last hit, the theme's opening on the bell, then iv V i
        // and the last chord rings out.
        {"outroBell", "D5 . . . . . . . . . . . . . . . F5 . . . . . . . A5 . . . . . . . "
                      "Bb4 . . . . . . . C#5 . . . . . . . D5 . . . . . . . . . . . . . . ."},
        {"outroPad", hold("D3+F3+A3", 32) + " " + hold("D3+G3+Bb3", 8) + " " + hold("C#3+E3+A3", 8) + " " +
                         hold("D3+F3+A3", 15) + " ^"},
        {"outroBass", hold("D2", 32) + " " + hold("G1", 8) + " " + hold("A1", 8) + " " + hold("D2", 15) + " ^"},
    };
}

Song buildSong() {
    Song song;
    song.rowSeconds = 0.125;
    song.tailSeconds = 3.0;
    song.fadeSeconds = 2.5;
    song.delaySeconds = 0.375;  // a dotted eighth
    song.delayFeedback = 0.42;
    song.reverbRoom = 0.8;
    song.reverbDamping = 0.45;
    song.tracks = {
        {"drone", instruments::drone()}, {"pad", instruments::pad()},     {"bell", instruments::bell()},
        {"bass", instruments::bass()},   {"lead", instruments::lead()},   {"pluck", instruments::pluck()},
        {"kick", instruments::kick()},   {"snare", instruments::snare()}, {"hat", instruments::hat()},
        {"open", instruments::openHat()}, {"tom", instruments::tom()},    {"riser", instruments::riser()},
        {"crackle", instruments::crackle()},
    };
    song.patterns = patterns();
    // Loudness and density follow the picture's motion (Analysis.h holds it
    // per scene): the still eyes and castle softest, then the bat swarm, the
    // witches and the story, the title and credits over the moving beams, and
    // the flashing frantic scenes loudest. Every scene starts with its own
    // change of instruments or key on its first row; nothing before a bound
    // (no stop, fill or roll) changes the sound more than the bound does.
    song.sections = {
        // 0 - 11.5 s: eyes in the dark.
        {"eyes", 92,
         {{"drone", {"droneD"}},
          {"bell", {"rest16", "bellEyesA", "bellEyesA", "bellEyesEnd"}},
          {"kick", {"rest16", "rest16", "heart", "rest16", "rest16", "rest8", "rest4"}}},
         -8.0},
        // 11.5 - 14.5 s: the match struck, the castle fades in on the chord.
        {"castleFade", 24,
         {{"pad", {"padDm24"}}, {"open", {"matchStrike", "rest8", "rest4"}}},
         -1.5},
        // 14.5 - 29.5 s: the bat arrives: the theme on the bell, the bass and
        // the slow kick.
        {"castle", 120,
         {{"pad", {"padDm", "padDm", "padGm", "padA24"}},
          {"bell", {"themeBellCastle"}},
          {"bass", {"bassLongDm", "bassLongDm", "bassLongGm", "bassLongA24"}},
          {"pluck", {"arpDm8", "arpDm8", "arpDm8", "arpDm8", "arpGm8", "arpGm8", "arpA8", "arpA8"}},
          {"kick", {"kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow", "rest8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest8"}}},
         -6.5},
        // 29.5 - 39.5 s: title page: a music box over the hi-hats, on Bb all
        // through (a chord change inside a 10 s scene would sound like a cut
        // of its own). The credits bring the beat and the whole progression.
        {"title", 80,
         {{"pad", {"padBb1"}},
          {"bass", {"bassBb"}},
          {"pluck", {"arpBb+12"}},  // a music box
          {"hat", {"hat8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16"}}},
         -3.5},
        // 39.5 - 50.5 s: credits, the theme on the lead over the whole beat,
        // ending on A for the witches' D minor.
        {"credits", 88,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padBb1", "padA8"}},
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassBb", "bassA8"}},
          {"pluck", {"arpDm", "arpBb", "arpGm", "arpA", "arpBb", "arpA8"}},
          {"lead", {"leadA", "leadEnd", "rest8"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b", "kick4", "kickOne8"}},
          {"snare", {"snare24", "snare24", "snare24", "snare24g", "snare24", "snare8"}},
          {"hat", {"hat16", "hat16", "hat16", "hat16", "hat16", "hat8"}},
          {"open", {"crash", "openOff", "openOff", "openOff", "openOff", "rest8"}}},
         -3.0},
        // 50.5 - 70.5 s: witches on white: the harpsichord without hi-hats.
        // Its chords move only in the middle: D minor for the first 8 s, A
        // for the last 6, so the scene's bounds are its clearest changes.
        {"witches", 160,
         {{"pluck", {"witch1", "witch1", "witch4", "witch1", "witch2", "witch3", "witch5", "witch3", "witch3",
                     "witch6"}},
          {"bass", {"bassWDm", "bassWDm", "bassWDm", "bassWDm", "bassWGm", "bassWA", "bassWBb", "bassWA", "bassWA",
                    "bassWA"}},
          {"pad", {"padDm1", "padDm1", "padDm1", "padDm1", "padGm1", "padA1", "padBb1", "padA1", "padA1", "padA1"}},
          {"bell", {"bellWitch"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kick4", "kick4", "kick4", "kick4", "kick4",
                    "kick4b"}},
          {"snare", {"snare24g"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "crash", "rest16", "rest16", "rest16", "rest16",
                    "openOff"}}},
         -2.5},
        // 70.5 - 86.5 s: the story rises over the fire. Eight calm bars with
        // the tale's tune on the bell and its answer, the fire crackling.
        {"story", 128,
         {{"pad", {"padDm", "padDm", "padBb", "padA"}},
          {"bass", {"bassLongDm", "bassLongDm", "bassLongBb", "bassLongA"}},
          {"pluck", {"arpDm8", "arpDm8", "arpDm8", "arpDm8", "arpBb8", "arpBb8", "arpA8", "arpA8"}},
          {"bell", {"leadStory", "leadStory2"}},
          {"crackle", {"crackle", "crackle", "crackle", "crackle"}}},
         -6.0},
        // 86.5 - 117.5 s: eight bars of a slow beat under the theme on the
        // lead, then the build with the hi-hats.
        {"storyBeat", 248,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padDm1", "padBb1", "padGm1", "padA1",  // slow beat
                   "padDm1", "padBb1", "padA1", "padGm1", "padBb1", "padC1",                      // build
                   "padA"}},
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassDm", "bassBb", "bassGm", "bassA",
                    "bassDm", "bassBb", "bassA", "bassGm", "bassBb", "bassC",
                    "bassLongA"}},
          {"pluck", {"arpDm", "arpBb", "arpGm", "arpA", "arpDm", "arpBb", "arpGm", "arpA",
                     "arpDm", "arpBb", "arpA", "arpGm", "arpBb", "arpC",
                     "arpA", "arpA8"}},
          {"lead", {"leadA", "leadB", "leadC", "rest16", "rest16", "rest16", "rest16", "rest16"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf",
                    "kick4", "kick4", "kick4", "kick4", "kick4", "kick4", "kick4", "kickOne8"}},
          {"snare", {"snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf",
                     "snareHalf", "snare24", "snare24", "snare24", "snare24", "snare24", "snare24", "snare24", "snare8"}},
          {"hat", {"rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16",
                   "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "rest8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "crash", "rest16",
                    "rest16", "rest16", "rest16", "rest16", "rest16", "rest8"}}},
         -2.5},
        // 117.5 - 140.5 s: the bat swarm hangs in the dark: long chords, the
        // arpeggio in eighths, half-time drums, a bell now and then.
        {"bats", 184,
         {{"pad", {"padDm", "padBb", "padGm", "padA", "padDm", "padBb"}},
          {"bass", {"bassLongDm", "bassLongBb", "bassLongGm", "bassLongA", "bassLongDm", "bassLongBb"}},
          {"pluck", {"arpDm8", "arpDm8", "arpBb8", "arpBb8", "arpGm8", "arpGm8", "arpA8", "arpA8", "arpDm8", "arpDm8",
                     "arpBb8", "arpBb8"}},
          {"bell", {"bellHit", "rest16", "rest16", "rest16", "bellHit", "rest16", "rest16", "rest16", "bellHit",
                    "rest16", "rest16", "rest8"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf",
                    "kickHalf", "kickHalf", "kickHalf", "kickOne8"}},
          {"snare", {"snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf",
                     "snareHalf", "snareHalf", "snareHalf", "snareHalf", "rest8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16",
                    "rest16", "rest8"}}},
         -3.0},
        // 140.5 - 182.5 s: the frantic mix, every part a semitone higher than
        // the one before and with its own change on its first row: the
        // falling line without the lead, then the lead and the hi-hats when
        // the flashes start, a break on the toms with the bell over the
        // lead, and back home (Gm Bb A) to the dominant at the end.
        // Inside a part the chords change little: its start must be its
        // clearest change.
        {"frantic1", 64,
         {{"pad", {"padFrantic"}}, {"bass", {"bass16"}}, {"pluck", {"riff"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b"}}, {"snare", {"snare24g", "snareAlt"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}},
         -1.5},
        {"frantic2", 64,
         {{"pad", {"padFrantic+1"}}, {"bass", {"bass16+1"}}, {"pluck", {"riff+1"}}, {"lead", {"leadLine+1"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b"}}, {"snare", {"snare24g", "snareAlt"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}},
         -2.5},
        {"frantic3", 64,
         {{"pad", {"padFrantic+2"}}, {"bass", {"bass16+2"}}, {"pluck", {"riff+2"}}, {"lead", {"leadLine+2"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b"}}, {"snare", {"snareAlt", "snare24g"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}},
         -3.0},
        {"frantic4", 48,
         {{"pad", {"padFrantic3+3"}}, {"bass", {"bass16Three+3"}}, {"pluck", {"riff3+3"}}, {"lead", {"leadC+3"}},
          {"kick", {"kick4b"}}, {"snare", {"snare24g", "snareAlt", "snare24g"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}},
         -3.5},
        {"frantic5", 48,
         {{"pad", {"padBreak+4"}}, {"bass", {"bass16+4"}}, {"lead", {"leadBreak+4"}}, {"bell", {"leadBreak+16"}},
          {"tom", {"tom8"}}, {"open", {"crash", "rest16", "rest16"}}},
         -6.5},
        {"frantic6", 48,
         {{"pad", {"padGm1", "padBb1", "padA1"}}, {"bass", {"bass16-7", "bass16Bb", "bass16A"}},
          {"pluck", {"arpGm", "arpBb", "arpA"}}, {"lead", {"leadPivot"}},
          {"kick", {"kick4b", "kick4b", "kick4"}}, {"snare", {"snare24g", "snareAlt", "snare24g"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}},
         -3.0},
        // From 182.5 s: the endless beams. The band drops out, the theme's
        // opening on the bell, the cadence with a last hit, and the chord rings out.
        {"beams", 64,
         {{"pad", {"outroPad"}}, {"bell", {"outroBell"}}, {"bass", {"outroBass"}},
          {"kick", {"rest16", "rest16", "rest16", "kickSlow"}}, {"tom", {"rest16", "tomSlow", "rest16", "rest16"}},
          {"open", {"rest16", "rest16", "rest16", "crash"}}},
         -4.0},
    };
    return song;
}

}  // namespace

const Song& murkwenSong() {
    static const Song song = buildSong();
    return song;
}

}  // namespace mediagen
