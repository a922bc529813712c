// The demo's song: D minor, 120 beats a minute, a row is a sixteenth note
// (0.125 s), so every scene of the show starts on a beat. Section lengths in
// rows follow the scenes: eyes 92, castle 144, title 80, credits 88, witches
// 160, story 376 (a calm 128 and a beat of 248), bats 184, then the frantic
// mix in six parts (64, 64, 64, 48, 48, 48) rising a semitone at a time, and
// the wind-down under the endless beams. The quiet parts (eyes, the calm
// story) are played softer so that the loudness has an arc to climb.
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
        {"bellEyesB", "D5 . . . . . . . A4 . . . . . . . Bb4 . . . . . G#4 . . . . . . . . ."},
        {"bellEyesEnd", "A4 . . . C#5 . . . E5 . . ."},
        {"heart", "o . . x . . . . . . . . . . . ."},
        {"matchRise", ". . . . . . . . . . . . A3 . . . . . . . . . . . . . . ."},
        {"matchStrike", ". . . . . . . . . X . ."},

        // Castle: the theme on the bell over the chords.
        {"themeBell",
         "A4 . . . D5 . . . F5 . . . E5 . . . | D5 . . . . . . . A4 . . . . . . . "
         "Bb4 . . . D5 . . . F5 . . . G5 . . . | F5 . . . . . . . D5 . . . . . . . "
         "G4 . . . Bb4 . . . D5 . . . C5 . . . | Bb4 . . . . . . . A4 . . . G4 . . . "
         "A4 . . . C#5 . . . E5 . . . G5 . . . | F5 . . . E5 . . . C#5 . . . . . . . "
         "D5 . . . . . . . . . . . . . . ."},
        {"padDm", hold("D3+F3+A3", 32)},
        {"padBb", hold("D3+F3+Bb3", 32)},
        {"padGm", hold("D3+G3+Bb3", 32)},
        {"padA", hold("C#3+E3+A3", 32)},
        {"padC", hold("C3+E3+G3", 32)},
        {"padDm1", hold("D3+F3+A3", 16)},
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
        {"bassBb", "Bb1 . Bb2 . Bb1 . Bb2 . Bb1 . Bb2 . Bb1 . A2 ."},
        {"bassGm", "G1 . G2 . G1 . G2 . G1 . G2 . G1 . F2 ."},
        {"bassA", "A1 . A2 . A1 . A2 . A1 . A2 . G2 . E2 ."},
        {"bassC", "C2 . C3 . C2 . C3 . C2 . C3 . C2 . Bb2 ."},
        {"bass16", "D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D2 D3 D2 D3 C3 A2"},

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
         "E5 . F5 . G5 . A5 . C#6 . . . A5 . . ^"},
        {"leadStory",
         "F5 . . . . . . . E5 . . . D5 . . . | C5 . . . . . . . A4 . . . . . . . "
         "Bb4 . . . C5 . . . D5 . . . F5 . . . | E5 . . . . . . . ^ . . . . . . ."},
        // Its answer, over Bb and A.
        {"leadStory2",
         "F5 . . . . . . . D5 . . . Bb4 . . . | C5 . . . . . . . D5 . . . . . . . "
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
        {"bellWitch", "A5 . . . . . . . . . . . . . . . D6 . . . . . . . . . . . . . . . "
                      "C#6 . . . . . . . . . . . . . . . D6 . . . . . . . . . . . . . . ."},
        {"bellWitchEnd", "D6 . . . . . . . . . . . . . . . C#6 . . . . . . . . . . . . . . ."},  // over Bb and A

        // The frantic mix: a falling chromatic riff over a pedal.
        {"riff", "D5 C#5 C5 B4 Bb4 A4 G#4 A4 D5 C#5 C5 B4 Bb4 A4 Bb4 C#5"},
        {"riff2", "D5 . A5 . G#5 . A5 . F5 . E5 . D5 . C#5 ."},
        {"padFrantic", hold("D3+F3+A3", 16) + " " + hold("C#3+F3+A3", 16) + " " + hold("C3+F3+A3", 16) + " " +
                           hold("B2+F3+A3", 16)},
        {"padFrantic3", hold("D3+F3+A3", 16) + " " + hold("C#3+E3+A3", 16) + " " + hold("D3+F3+Bb3", 16)},
        {"bellHit", "D6 . . . . . . . . . . . . . . ."},

        // The end: one last hit, the theme's opening on the bell, and away.
        {"outroBell", "A4 . . . . . . . D5 . . . . . . . F5 . . . . . . . E5 . . . . . . . "
                      "D5 . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ."},
        {"outroPad", hold("D3+F3+A3", 40) + " ^ " + rest(23)},
        {"outroBass", hold("D1", 24) + " ^ " + rest(39)},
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
    };
    song.patterns = patterns();
    song.sections = {
        // 0 - 11.5 s: eyes in the dark, the match lights at the end.
        {"eyes", 92,
         {{"drone", {"droneD"}},
          {"bell", {"rest16", "bellEyesA", "bellEyesB", "bellEyesEnd"}},
          {"kick", {"rest16", "rest16", "heart", "rest16", "rest16", "heart"}},
          {"riser", {"rest16", "rest16", "rest16", "rest16", "matchRise"}},
          {"open", {"rest16", "rest16", "rest16", "rest16", "rest16", "matchStrike"}}},
         -4.0},
        // 11.5 - 29.5 s: the castle under the moon; the drone fades as it
        // appears, the bat's arrival (14.5 s) brings a crash, the bass and the
        // slow kick.
        {"castle", 144,
         {{"pad", {"padDm", "padBb", "padGm", "padA", "padDm1"}},
          {"bell", {"themeBell"}},
          {"bass", {"rest16", "rest8", "bassD8", "bassLongBb", "bassLongGm", "bassLongA", "bassLongDm"}},
          {"kick", {"rest16", "rest8", "kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow", "kickSlow",
                    "kickSlow", "kickSlow"}},
          {"tom", {"rest16", "rest16", "tomSlow"}},
          {"open", {"rest16", "rest8", "crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16",
                    "rest8"}}}},
        // 29.5 - 39.5 s: title page, the beat comes in.
        {"title", 80,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padDm1"}},
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassDm"}},
          {"pluck", {"arpDm+12", "arpBb+12", "arpGm+12", "arpA+12", "arpDm+12"}},  // a music box over the beat
          {"kick", {"kick4"}},
          {"snare", {"snare24"}},
          {"hat", {"hat8"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16"}}}},
        // 39.5 - 50.5 s: credits, the theme on the lead, a fill into the witches.
        {"credits", 88,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padDm1", "stop8"}},
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassDm", "stop8"}},
          {"pluck", {"arpDm", "arpBb", "arpGm", "arpA", "arpDm", "rest8"}},
          {"lead", {"leadA", "leadEnd", "rest8"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b", "kick4", "kickFill"}},
          {"snare", {"snare24", "snare24", "snare24", "snare24g", "snare24", "snareFill"}},
          {"hat", {"hat16", "hat16", "hat16", "hat16", "hat16", "rest8"}},
          {"open", {"crash", "openOff", "openOff", "openOff", "openOff", "rest8"}}}},
        // 50.5 - 70.5 s: witches on white.
        {"witches", 160,
         {{"pluck", {"witch1", "witch2", "witch3", "witch4", "witch1", "witch2", "witch3", "witch4", "witch5",
                     "witch6"}},
          {"bass", {"bassWDm", "bassWGm", "bassWA", "bassWDm", "bassWDm", "bassWGm", "bassWA", "bassWDm", "bassWBb",
                    "bassWA"}},
          {"pad", {"padDm1", "padGm1", "padA1", "padDm1", "padDm1", "padGm1", "padA1", "padDm1", "padBb1", "padA1"}},
          {"bell", {"bellWitch", "bellWitch", "bellWitchEnd"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kick4", "kick4", "kick4", "kick4", "kick4",
                    "kick4b"}},
          {"snare", {"snare24g"}},
          {"hat", {"hat16"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "crash", "rest16", "rest16", "rest16", "rest16",
                    "openOff"}}}},
        // 70.5 - 86.5 s: the story rises over the fire. Eight calm bars,
        // softer, with the tale's tune on the bell and its answer.
        {"story", 128,
         {{"pad", {"padDm", "padC", "padBb", "padA"}},
          {"bass", {"bassLongDm", "bassLongC", "bassLongBb", "bassLongA"}},
          {"pluck", {"arpDm8", "arpDm8", "arpC8", "arpC8", "arpBb8", "arpBb8", "arpA8", "arpA8"}},
          {"bell", {"leadStory", "leadStory2"}},
          {"hat", {"crackle", "crackle", "crackle", "crackle"}}},
         -4.0},
        // 86.5 - 117.5 s: eight bars of a slow beat under the theme on the
        // lead, six building bars, then a snare roll into the bats.
        {"storyBeat", 248,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padDm1", "padBb1", "padGm1", "padA1",  // slow beat
                   "padDm1", "padBb1", "padA1", "padGm1", "padBb1", "padC1",                      // build
                   "padA"}},                                                                      // roll
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassDm", "bassBb", "bassGm", "bassA",
                    "bassDm", "bassBb", "bassA", "bassGm", "bassBb", "bassC",
                    "bassLongA"}},
          {"pluck", {"arpDm", "arpBb", "arpGm", "arpA", "arpDm", "arpBb", "arpGm", "arpA",
                     "arpDm", "arpBb", "arpA", "arpGm", "arpBb", "arpC",
                     "arpA", "arpA8"}},
          {"lead", {"leadA", "leadB", "leadC", "rest16", "rest16", "rest16", "rest16", "rest16"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf", "kickHalf",
                    "kick4", "kick4", "kick4", "kick4", "kick4", "kick4",
                    "rest16", "rest16"}},
          {"snare", {"snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf", "snareHalf",
                     "snareHalf", "snare24", "snare24", "snare24", "snare24", "snare24", "snare24",
                     "snareRoll"}},
          {"hat", {"hat8", "hat8", "hat8", "hat8", "hat8", "hat8", "hat8", "hat8",
                   "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "rest16", "rest16"}},
          {"open", {"crash", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "crash", "rest16",
                    "rest16", "rest16", "rest16", "rest16", "rest16", "rest16"}},
          {"riser", {"rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16", "rest16",
                     "rest16", "rest16", "rest16", "rest16", "rest16", "matchRise"}}}},
        // 117.5 - 140.5 s: the bat swarm, everything at once.
        {"bats", 184,
         {{"pad", {"padDm1", "padBb1", "padGm1", "padA1", "padDm1", "padBb1", "padGm1", "padA1", "padDm1", "padBb1",
                   "padA1", "stop8"}},
          {"bass", {"bassDm", "bassBb", "bassGm", "bassA", "bassDm", "bassBb", "bassGm", "bassA", "bassDm", "bassBb",
                    "bassA", "stop8"}},
          {"pluck", {"arpDm", "arpBb", "arpGm", "arpA", "arpDm", "arpBb", "arpGm", "arpA", "arpDm", "arpBb", "arpA",
                     "rest8"}},
          {"lead", {"leadA", "leadB", "leadC", "rest8"}},
          {"bell", {"bellHit", "rest16", "rest16", "rest16", "bellHit", "rest16", "rest16", "rest16", "bellHit",
                    "rest16", "rest16", "rest8"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b", "kick4", "kick4", "kick4", "kick4b", "kick4", "kick4",
                    "kick4b", "kickFill"}},
          {"snare", {"snare24g", "snare24g", "snare24g", "snare24g", "snare24g", "snare24g", "snare24g", "snare24g",
                     "snare24g", "snare24g", "snare24g", "snareFill"}},
          {"hat", {"hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16", "hat16",
                   "rest8"}},
          {"open", {"crash", "openOff", "openOff", "openOff", "crash", "openOff", "openOff", "openOff", "crash",
                    "openOff", "openOff", "rest8"}}}},
        // 140.5 - 182.5 s: the frantic mix, rising a semitone every part or
        // two. The snares alternate bar by bar; the flashes (148.5 s) bring a
        // break, the theme over half-time drums with the band out for a bar,
        // and fills lead into 156.5 and 164.5 s.
        {"frantic1", 64,
         {{"pad", {"padFrantic"}}, {"bass", {"bass16"}}, {"pluck", {"riff"}}, {"lead", {"riff2", "riff2", "riff2", "riff2"}},
          {"kick", {"kick4", "kick4", "kick4", "kick4b"}}, {"snare", {"snare24g", "snareAlt"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}}},
        {"frantic2", 64,
         {{"pad", {"stop8", "rest8", "padBb1", "padGm1", "padA1"}}, {"bass", {"stop8", "rest8", "bassBb", "bassGm", "bassA"}},
          {"lead", {"leadA"}},
          {"bell", {"bellHit", "rest16", "bellHit", "rest16"}},
          {"kick", {"kickHalf", "kickHalf", "kickHalf", "kickOne8", "kickFill"}},
          {"snare", {"snareHalf", "snareHalf", "snareHalf", "rest8", "snareFill"}}, {"hat", {"hat8"}},
          {"open", {"crash", "rest16", "rest16", "rest16"}}}},
        {"frantic3", 64,
         {{"pad", {"padFrantic+1"}}, {"bass", {"bass16+1"}}, {"pluck", {"riff+1"}}, {"lead", {"leadB+1"}},
          {"kick", {"kick4", "kick4", "kick4", "kickOne8", "kickFill"}},
          {"snare", {"snare24g", "snareAlt", "snare24g", "rest8", "snareFill"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff", "openOff"}}}},
        {"frantic4", 48,
         {{"pad", {"padFrantic3+2"}}, {"bass", {"bass16+2"}}, {"pluck", {"riff+2"}}, {"lead", {"riff2+2"}},
          {"bell", {"bellHit+2"}},
          {"kick", {"kick4b"}}, {"snare", {"snare24g", "snareAlt", "snare24g"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}}},
        {"frantic5", 48,
         {{"pad", {"padFrantic3+3"}}, {"bass", {"bass16+3"}}, {"pluck", {"riff+3"}}, {"lead", {"leadC+3"}},
          {"kick", {"kick4b"}}, {"snare", {"snareAlt", "snare24g", "snareAlt"}}, {"hat", {"hat16"}},
          {"open", {"crash", "openOff", "openOff"}}}},
        {"frantic6", 48,
         {{"pad", {"padFrantic3+4"}}, {"bass", {"bass16+4"}}, {"pluck", {"riff+4"}}, {"lead", {"riff2+4"}},
          {"bell", {"bellHit+4"}},
          {"kick", {"kick4b", "kick4b", "kickFill", "kickFill"}},
          {"snare", {"snare24g", "snareAlt", "snareFill", "snareFill"}},
          {"hat", {"hat16"}}, {"riser", {"rest16", "rest4", "matchRise+4"}},
          {"open", {"crash", "openOff", "openOff"}}},
         -2.5},  // the fills and the riser peak here: played softer, they need no limiting
        // From 182.5 s: the endless beams. One last hit, then the track winds down.
        {"beams", 64,
         {{"drone", {"droneD"}}, {"pad", {"outroPad"}}, {"bell", {"outroBell"}}, {"bass", {"outroBass"}},
          {"kick", {"kickSlow", "rest16", "rest16", "rest16"}}, {"tom", {"rest16", "tomSlow", "rest16", "rest16"}},
          {"open", {"crash", "rest16", "rest16", "rest16"}}}},
    };
    return song;
}

}  // namespace

const Song& murkwenSong() {
    static const Song song = buildSong();
    return song;
}

}  // namespace mediagen
