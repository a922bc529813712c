#include "music/Instruments.h"

namespace mediagen::instruments {

Instrument drone() {
    Instrument i;
    // Two detuned saws and no sine an octave down: that sine put the
    // drone's weight at 37 Hz, which laptops and phones cannot play.
    i.oscillators = {{Wave::Saw, 0, -7, 0.5}, {Wave::Saw, 0, 7, 0.5}};
    i.amp = {2.5, 1.0, 1.0, 3.0};
    i.cutoff = 260;
    i.resonance = 0.35;
    i.filterEnv = {5.0, 6.0, 0.4, 3.0};
    i.filterEnvOctaves = 1.4;
    i.gain = 0.13;
    i.reverbSend = 0.35;
    return i;
}

Instrument pad() {
    Instrument i;
    i.oscillators = {{Wave::Saw, 0, -11, 0.4}, {Wave::Saw, 0, 11, 0.4}, {Wave::Square, 12, 0, 0.16}};
    // A quick swell: a slower one left every scene's new chord half
    // formed for its first half second.
    // A short release: a chord let go stops rubbing against the next.
    i.amp = {0.15, 1.2, 0.8, 0.35};
    i.cutoff = 3400;
    i.resonance = 0.2;
    i.keyTrack = 0.3;
    i.filterEnv = {0.3, 1.8, 0.4, 1.0};
    i.filterEnvOctaves = 1.2;
    i.vibratoCents = 7;
    i.vibratoHz = 4.3;
    // Its own low end only muddied the bass and the kick (120-500 Hz held
    // most of the quiet scenes): the chords sit above the bass line.
    i.highPassHz = 240;
    // The detuned saws apart, one each side: the chords fill the width.
    i.drive = 1.5;
    i.spread = 0.7;
    i.gain = 0.15;
    i.reverbSend = 0.45;
    i.delaySend = 0.08;
    return i;
}

Instrument bell() {
    Instrument i;
    // A sine with two inharmonic partials: struck metal rather than a flute.
    // The upper partials carry it on small speakers (2-6 kHz).
    // The song keeps it under A5: higher up, its partials sat at 4-9 kHz
    // and were the loudest lines of the mix.
    i.oscillators = {{Wave::Sine, 0, 0, 0.7}, {Wave::Sine, 12, 4, 0.22}, {Wave::Triangle, 19, -3, 0.14},
                     {Wave::Sine, 28, 9, 0.16}, {Wave::Sine, 36, -6, 0.08}};
    // Mono, with a short release: each new note damps the one before, as a
    // player's hand would, so a line's neighbouring notes never ring a
    // semitone against each other; the echo and the room keep the shimmer.
    i.amp = {0.002, 1.1, 0.0, 0.12};
    i.cutoff = 9000;
    i.drive = 1.5;
    i.gain = 0.24;
    i.pan = 0.25;
    i.delaySend = 0.3;
    i.reverbSend = 0.45;
    return i;
}

Instrument bass() {
    Instrument i;
    // Saw and square in the same octave: a square an octave down put the
    // low notes under 30 Hz, where they only shake speakers.
    i.oscillators = {{Wave::Saw, 0, 0, 0.6}, {Wave::Square, 0, 5, 0.3}};
    i.amp = {0.003, 0.35, 0.6, 0.07};
    i.cutoff = 380;
    i.resonance = 0.45;
    i.keyTrack = 0.5;
    i.filterEnv = {0.001, 0.12, 0.0, 0.1};
    i.filterEnvOctaves = 2.4;
    i.drive = 2.0;
    i.gain = 0.22;
    return i;
}

Instrument lead() {
    Instrument i;
    i.oscillators = {{Wave::Saw, 0, -6, 0.5}, {Wave::Pulse, 0, 6, 0.35}, {Wave::Saw, 12, 0, 0.1}};
    i.amp = {0.01, 0.4, 0.75, 0.22};
    i.cutoff = 2400;
    i.resonance = 0.3;
    i.keyTrack = 0.5;
    i.filterEnv = {0.005, 0.3, 0.3, 0.3};
    i.filterEnvOctaves = 1.5;
    i.vibratoCents = 18;
    i.vibratoHz = 5.5;
    i.vibratoDelay = 0.25;
    i.spread = 0.4;
    i.drive = 1.5;
    i.gain = 0.26;
    i.pan = -0.15;
    i.delaySend = 0.15;
    i.reverbSend = 0.25;
    return i;
}

Instrument pluck() {
    Instrument i;
    i.oscillators = {{Wave::Square, 0, 0, 0.5}, {Wave::Saw, 12, 4, 0.25}};
    i.amp = {0.001, 0.16, 0.0, 0.1};
    i.cutoff = 2800;
    i.resonance = 0.3;
    i.keyTrack = 0.4;
    i.filterEnv = {0.001, 0.09, 0.0, 0.1};
    i.filterEnvOctaves = 2.0;
    i.drive = 1.5;
    i.gain = 0.22;
    i.pan = 0.35;
    i.delaySend = 0.12;
    i.reverbSend = 0.15;
    return i;
}

Instrument kick() {
    Instrument i;
    // A short body and a little click: felt on every beat without filling
    // the low end (or making the limiter duck the mix after each hit: the
    // drums peak 12-16 dB over their loudness, so they stay under the band).
    i.oscillators = {{Wave::Sine, 0, 0, 1.0}};
    i.noise = 0.12;
    i.amp = {0.001, 0.15, 0.0, 0.04};
    i.cutoff = 5000;
    i.pitchDrop = 36;
    i.pitchDropTime = 0.02;
    i.fixedPitch = 33;  // A1, 55 Hz
    i.drive = 2.0;
    i.gain = 0.15;
    return i;
}

Instrument snare() {
    Instrument i;
    // The body on D, the key's tonic, and quieter than the noise: on F#
    // its partials fell on D# and A#, outside D minor.
    i.oscillators = {{Wave::Triangle, 0, 0, 0.3}};
    i.noise = 0.8;
    i.amp = {0.001, 0.12, 0.0, 0.08};
    i.cutoff = 6000;
    i.pitchDrop = 5;
    i.pitchDropTime = 0.03;
    i.fixedPitch = 50;  // D3, the drum's body
    i.drive = 1.5;
    i.gain = 0.34;
    i.pan = -0.05;
    i.reverbSend = 0.2;
    return i;
}

Instrument hat() {
    Instrument i;
    // A band of noise around 9 kHz, not white noise above 4.5 kHz: that put
    // a flat wall up to 20 kHz over every scene with hi-hats.
    i.noise = 1.0;
    i.amp = {0.001, 0.03, 0.0, 0.03};
    i.filterMode = FilterMode::BandPass;
    i.cutoff = 9000;
    i.resonance = 0.5;
    i.drive = 3.0;
    i.highPassHz = 6000;
    i.gain = 0.3;
    i.pan = 0.25;
    return i;
}

Instrument openHat() {
    Instrument i;
    i.noise = 1.0;
    i.amp = {0.001, 0.3, 0.0, 0.2};
    i.filterMode = FilterMode::BandPass;
    i.cutoff = 7000;
    i.resonance = 0.3;
    i.highPassHz = 4000;
    i.drive = 1.5;
    i.gain = 0.2;
    i.pan = -0.25;
    i.reverbSend = 0.25;
    return i;
}

Instrument tom() {
    Instrument i;
    i.oscillators = {{Wave::Sine, 0, 0, 0.9}, {Wave::Triangle, 0, 0, 0.2}};
    i.noise = 0.1;
    i.amp = {0.001, 0.4, 0.0, 0.2};
    i.cutoff = 2000;
    // On the key's fifth (A2), its fall short: a tom on G2 falling seven
    // semitones smeared 88-150 Hz against the chords.
    i.pitchDrop = 2;
    i.pitchDropTime = 0.03;
    i.fixedPitch = 45;  // A2
    i.drive = 1.5;
    i.gain = 0.45;
    i.reverbSend = 0.5;
    return i;
}

Instrument riser() {
    Instrument i;
    i.noise = 1.0;
    i.oscillators = {{Wave::Saw, 0, -20, 0.15}, {Wave::Saw, 7, 20, 0.1}};
    i.amp = {1.6, 0.6, 0.5, 0.5};
    i.filterMode = FilterMode::BandPass;
    i.cutoff = 300;
    i.resonance = 0.6;
    i.keyTrack = 1.0;
    i.filterEnv = {1.9, 1.0, 0.5, 0.5};
    i.filterEnvOctaves = 4.0;
    i.gain = 0.22;
    i.delaySend = 0.2;
    i.reverbSend = 0.5;
    return i;
}

Instrument crackle() {
    Instrument i;
    // The fire: short ticks of noise around 3 kHz.
    i.noise = 1.0;
    i.amp = {0.001, 0.012, 0.0, 0.01};
    i.filterMode = FilterMode::BandPass;
    i.cutoff = 3200;
    i.drive = 3.0;
    i.resonance = 0.3;
    i.gain = 0.35;
    i.pan = 0.1;
    i.reverbSend = 0.2;
    return i;
}

}  // namespace mediagen::instruments

namespace mediagen::instruments {

Instrument hit() {
    Instrument i;
    // Detuned saws and a burst of noise through a filter that closes fast:
    // an orchestra's chord struck once, ringing on in the room.
    i.oscillators = {{Wave::Saw, 0, -12, 0.5}, {Wave::Saw, 0, 12, 0.5}, {Wave::Square, -12, 0, 0.3}};
    i.noise = 0.35;
    i.amp = {0.002, 0.3, 0.0, 0.2};
    i.cutoff = 500;
    i.resonance = 0.25;
    i.filterEnv = {0.001, 0.25, 0.0, 0.2};
    i.filterEnvOctaves = 3.0;
    i.drive = 1.5;
    i.gain = 0.24;
    i.reverbSend = 0.35;
    i.mono = false;
    return i;
}

}  // namespace mediagen::instruments

namespace mediagen::instruments {

Instrument halo() {
    Instrument i;
    // The ending's chords: soft detuned saws behind a gentle filter that
    // swell in and, let go, ring on for seconds into a big room.
    i.oscillators = {{Wave::Saw, 0, -9, 0.35}, {Wave::Saw, 0, 9, 0.35}, {Wave::Triangle, 12, 0, 0.3}};
    i.amp = {0.6, 2.0, 0.85, 2.2};
    i.cutoff = 3200;
    i.resonance = 0.15;
    i.keyTrack = 0.3;
    i.vibratoCents = 6;
    i.vibratoHz = 4.0;
    i.highPassHz = 200;
    i.gain = 0.16;
    i.reverbSend = 0.8;
    i.delaySend = 0.1;
    return i;
}

}  // namespace mediagen::instruments

namespace mediagen::instruments {

Instrument air() {
    Instrument i;
    // A breath of high noise over the band, swelling in with each scene:
    // the shimmer that small speakers and ears read as air.
    i.noise = 1.0;
    i.amp = {0.8, 1.0, 1.0, 1.5};
    i.filterMode = FilterMode::BandPass;
    i.cutoff = 11000;
    i.resonance = 0.2;
    i.highPassHz = 7500;
    i.gain = 0.1;
    i.reverbSend = 0.3;
    return i;
}

}  // namespace mediagen::instruments
