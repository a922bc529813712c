#pragma once
// A song described as data, the way a tracker holds it: instruments, tracks,
// patterns of rows, and sections whose order lists say which patterns each
// track plays. The renderer (Renderer.h) turns it into sound row by row.
//
// Pattern text: one whitespace-separated token per row ("|" is ignored and
// only helps the eye to find the beats):
//   .         nothing new: the sounding note goes on
//   ^         release the track's notes
//   D3, F#4, Bb2   a note (scientific pitch: A4 = 440 Hz, C4 = MIDI 60);
//             a lower-case letter (d3) plays it softly
//   D3+F3+A3  several notes at once (a chord)
//   x X o     a hit at the instrument's fixed pitch: normal, accented, ghost
#include <string>
#include <utility>
#include <vector>

namespace mediagen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

struct Oscillator {
    Wave wave = Wave::Saw;
    double semitones = 0;  // offset from the played note
    double cents = 0;      // fine detune, 1/100 semitone
    double level = 1;      // 0..1
};

// Attack, decay and release in seconds; sustain as a level 0..1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.2;
};

enum class FilterMode { LowPass, BandPass, HighPass };

struct Instrument {
    std::vector<Oscillator> oscillators;  // at most 8 layers
    double noise = 0;              // white noise level mixed with the oscillators, 0..1
    Envelope amp;                  // amplitude envelope
    FilterMode filterMode = FilterMode::LowPass;
    double cutoff = 8000;          // filter cutoff in Hz with the filter envelope at rest
    double resonance = 0.1;        // 0 (none) .. 0.95 (ringing)
    double drive = 0;              // 0: clean; above, a soft clip after the filter (tanh(drive x) / drive): rounds off the peaks of the voice
    double highPassHz = 0;         // a fixed two-pole high-pass after the filter, Hz (0: none); keeps a pad out of the bass
    double keyTrack = 0;           // 0..1: how far the cutoff follows the note's pitch (from C4)
    double filterEnvOctaves = 0;   // octaves the filter envelope adds at its peak
    Envelope filterEnv;            // shape of that sweep (its sustain too)
    double pitchDrop = 0;          // semitones above the note at the start, falling away (drums)
    double pitchDropTime = 0.05;   // seconds for the drop to fall to 1/e
    double vibratoCents = 0;       // vibrato depth
    double vibratoHz = 5;          // vibrato rate
    double vibratoDelay = 0.3;     // seconds before the vibrato fades in
    int fixedPitch = 60;           // MIDI note of the hits x, X, o
    double gain = 0.3;             // output level
    double pan = 0;                // -1 left .. 1 right
    double spread = 0;             // 0..1: the oscillators alternate this far to the left and the right (width; noise stays centred)
    double delaySend = 0;          // 0..1 into the echo
    double reverbSend = 0;         // 0..1 into the reverb
    bool mono = true;              // a new note releases the track's sounding notes
};

struct Track {
    std::string name;
    Instrument instrument;
};

struct Pattern {
    std::string name;
    std::string rows;  // pattern text, see above
};

// A stretch of the song with its own order lists. Each track plays its list
// of pattern names in turn, from the section's first row, starting the list
// again when it runs out, and is cut at the section's end. A name may carry a
// transposition: "bassA+3" plays bassA three semitones up. A track without a
// list is silent in the section (its notes are released at the start).
// Every list should cover its section or loop a whole number of times in it,
// and every held note should be let go within the pattern that plays it
// (SongCheck.h finds the exceptions).
struct Section {
    std::string name;
    int rows;  // length in rows
    std::vector<std::pair<std::string, std::vector<std::string>>> orders;  // track name -> pattern names
    double levelDb = 0;  // dynamics: every note started in the section is played this much louder (or softer)
    double rampDb = 0;   // and this much more by the section's end, in proportion to the row (a crescendo)
};

struct Song {
    double rowSeconds;               // duration of one row
    std::vector<Track> tracks;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
    double tailSeconds;              // rendered after the last row, for releases and echoes to die away
    double fadeSeconds;              // fade-out at the very end of the tail: 60 dB in that time, evenly in dB
    double delaySeconds;             // echo time
    double delayFeedback;            // 0..1
    double reverbRoom;               // 0..1, the reverb's size
    double reverbDamping;            // 0..1, how fast its highs die
};

// The demo's song.
const Song& murkwenSong();

}  // namespace mediagen
