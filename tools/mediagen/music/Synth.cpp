/*
 * Synthesizes notes sample by sample and adds echo and reverb. For each sample a Voice steps its
 * two envelopes, sums its oscillators and noise, filters and shapes the sum, then adds it to the
 * left and right buffers and, before panning, to the two send buffers. Echo and Reverb add only
 * their delayed sound, not the dry input. Every output is accumulated, so the buffers must hold
 * valid samples beforehand. Phases, filter states and delay lines persist between calls, so
 * consecutive blocks continue the same sound.
 */
#include "music/Synth.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

// An attack of 0.01 s gives a step of 1/441, so the peak comes after about 441 samples; an attack
// of zero reaches it on the first. The floor of 1e-4 s keeps the exponents finite when decay or
// release is zero.
EnvelopeState::EnvelopeState(const Envelope& shape)
    : sustain(shape.sustain),
      attackStep(shape.attack > 0 ? 1.0 / (shape.attack * sampleRate) : 1.0),
      // Exponential falls: 1/e per decay or release time.
      decayFactor(std::exp(-1.0 / (std::max(shape.decay, 1e-4) * sampleRate))),
      releaseFactor(std::exp(-1.0 / (std::max(shape.release, 1e-4) * sampleRate))) {}

// Advances before returning, so the first value is one attack step rather than 0.
double EnvelopeState::next() {
    switch (stage) {
        case Stage::Attack:
            level += attackStep;
            if (level >= 1.0) {
                level = 1.0;
                stage = Stage::Decay;
            }
            break;
        case Stage::Decay:
            // Only the gap above sustain shrinks, so the level approaches sustain without reaching
            // it; the threshold below ends the approach. From 1.0 to a sustain of 0.5 that takes
            // ln(500), about 6.2 decay times.
            level = sustain + (level - sustain) * decayFactor;
            if (level - sustain < 1e-3) {
                level = sustain;
                // With no sustain level the note ends by itself, without waiting for release().
                stage = sustain > 0 ? Stage::Sustain : Stage::Done;
            }
            break;
        case Stage::Sustain:
            break;
        case Stage::Release:
            // The fall starts from the current level, so a release during the attack or decay
            // makes no jump. From full level it lasts about 6.9 release times.
            level *= releaseFactor;
            if (level < 1e-3) {  // -60 dB: inaudible under the mix
                level = 0;
                stage = Stage::Done;
            }
            break;
        case Stage::Done:
            level = 0;
            break;
    }
    return level;
}

// Changes only the coefficients and leaves the integrator states alone, so the cutoff can move in
// the middle of a note.
void Filter::setup(FilterMode filterMode, double cutoffHz, double resonance) {
    mode = filterMode;
    // The tangent below grows without bound at half the sample rate; the upper limit of 19845 Hz
    // stays clear of that.
    const double hz = std::clamp(cutoffHz, 20.0, sampleRate * 0.45);
    g = std::tan(M_PI * hz / sampleRate);
    // k is the damping: resonance 0 gives 2, and the cap of 0.97 leaves 0.06, so the filter does
    // not ring forever.
    k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.97);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

double Filter::process(double input) {
    // Solves the filter's feedback loop directly for this sample: v1 is the band-pass output and
    // v2 the low-pass. Both must be computed from the old states before these are updated.
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    switch (mode) {
        case FilterMode::LowPass: return v2;
        case FilterMode::BandPass: return v1;
        case FilterMode::HighPass: return input - k * v1 - v2;
    }
    return v2;
}

namespace {

// Band-limiting correction at a waveform's jump (polynomial BLEP), which
// keeps the saw and square free of the worst aliasing.
double polyBlep(double phase, double step) {
    // Expects a phase in 0..1. Just after the jump the correction rises from -1 to 0, and just
    // before it from 0 to 1. At phase 0 the saw becomes -1 - (-1) = 0, the middle of its jump. A
    // step of 0 enters neither branch, so nothing divides by zero.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillate(Wave wave, double phase, double step) {
    switch (wave) {
        case Wave::Sine: return std::sin(2 * M_PI * phase);
        // Has corners but no jumps, so it needs no correction.
        case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, step);
        case Wave::Square: {
            double value = phase < 0.5 ? 1.0 : -1.0;
            // The rising edge at phase 0 adds the correction; the falling edge at 0.5 subtracts
            // it, with the phase shifted so that edge lands on 0.
            value += polyBlep(phase, step);
            value -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
            return value;
        }
        case Wave::Pulse: {
            double value = phase < 0.25 ? 1.0 : -1.0;
            value += polyBlep(phase, step);
            // The falling edge is at 0.25, and 0.25 + 0.75 wraps to 0.
            value -= polyBlep(std::fmod(phase + 0.75, 1.0), step);
            return value + 0.5;  // a quarter-wide pulse averages -0.5: lift it to centre on 0
        }
    }
    return 0.0;
}

}  // namespace

// Note 69 is 440 Hz and every 12 notes double it. The instrument is kept by pointer, so it must
// outlive the voice.
Voice::Voice(const Instrument& instr, int midiNote, double vel, uint64_t noiseSeed)
    : instrument(&instr),
      baseHz(440.0 * std::pow(2.0, (midiNote - 69) / 12.0)),
      velocity(vel),
      phases(instr.oscillators.size(), 0.0),
      amp(instr.amp),
      filterEnv(instr.filterEnv),
      noise(noiseSeed) {
    // Maps pan -1..1 to an angle of 0..90 degrees. The centre gives both sides 0.707, and the
    // squared gains always sum to 1.
    const double angle = (std::clamp(instr.pan, -1.0, 1.0) + 1.0) * M_PI / 4;
    panLeft = std::cos(angle);
    panRight = std::sin(angle);
    // Start the oscillators at scattered phases so detuned layers do not
    // begin in step (that would sound thin). Drums start every hit at the
    // same phase, so each hit has the same punch.
    for (double& phase : phases) phase = instr.pitchDrop > 0 ? 0.0 : noise.uniform();
    if (instr.highPassHz > 0) {
        lowCut.setup(FilterMode::HighPass, instr.highPassHz, 0.3);
        lowCutRight.setup(FilterMode::HighPass, instr.highPassHz, 0.3);
    }
}

void Voice::release() {
    amp.release();
    filterEnv.release();
}

void Voice::render(float* left, float* right, float* echoSend, float* reverbSend, int count) {
    const Instrument& in = *instrument;
    const double dt = 1.0 / sampleRate;
    // Key tracking in octaves from middle C: with keyTrack 1, a note one octave higher doubles the
    // cutoff.
    const double keyOctaves = in.keyTrack * std::log2(baseHz / 261.63);
    // Pitch and filter move at a control rate, fine enough for sweeps and
    // vibrato and much cheaper than per sample.
    constexpr int controlPeriod = 16;  // samples
    double steps[8] = {0};             // phase advance per sample of each oscillator
    for (int i = 0; i < count; ++i) {
        const double envelope = amp.next();
        const double sweep = filterEnv.next();
        // True at the first sample of every call, which fills the local steps before the
        // oscillators use them.
        if (i % controlPeriod == 0) {
            const double octaves = keyOctaves + in.filterEnvOctaves * sweep;
            filter.setup(in.filterMode, in.cutoff * std::pow(2.0, octaves), in.resonance);
            if (in.spread > 0) filterRight.setup(in.filterMode, in.cutoff * std::pow(2.0, octaves), in.resonance);
            // In semitones: a drop of 12 starts an octave high and has about 4.4 left after
            // pitchDropTime.
            double bend = in.pitchDrop * std::exp(-age / in.pitchDropTime);
            if (in.vibratoCents > 0 && age > in.vibratoDelay) {
                // Vibrato fades in over 0.4 s: at 30 cents, 0.2 s after the delay, the depth is
                // 0.15 semitones.
                const double depth = std::min(1.0, (age - in.vibratoDelay) / 0.4) * in.vibratoCents / 100.0;
                bend += depth * std::sin(2 * M_PI * in.vibratoHz * age);
            }
            for (size_t o = 0; o < phases.size() && o < 8; ++o) {
                const Oscillator& osc = in.oscillators[o];
                const double hz = baseHz * std::pow(2.0, (bend + osc.semitones + osc.cents / 100.0) / 12.0);
                // The cap at half a cycle per sample also means one subtraction is enough to wrap
                // the phase.
                steps[o] = std::min(hz * dt, 0.5);
            }
        }
        // With a spread, even oscillators lean left and odd ones right, each
        // side through its own filter; without one both sides are the same.
        double sample = 0, sampleRight = 0;
        for (size_t o = 0; o < phases.size() && o < 8; ++o) {
            const double value = in.oscillators[o].level * oscillate(in.oscillators[o].wave, phases[o], steps[o]);
            const double lean = o % 2 == 0 ? in.spread : -in.spread;
            // The two weights sum to 2, so spread moves an oscillator sideways without changing
            // the sum of both sides.
            sample += value * (1 + lean);
            sampleRight += value * (1 - lean);
            phases[o] += steps[o];
            if (phases[o] >= 1.0) phases[o] -= 1.0;
        }
        if (in.noise > 0) {
            const double hiss = in.noise * (noise.uniform() * 2.0 - 1.0);
            sample += hiss;
            sampleRight += hiss;
        }
        double shaped = filter.process(sample);
        // Quiet signals pass almost unchanged while peaks are held within 1/drive, so a drive of 2
        // limits them to 0.5.
        if (in.drive > 0) shaped = std::tanh(in.drive * shaped) / in.drive;
        if (in.highPassHz > 0) shaped = lowCut.process(shaped);
        double shapedRight = shaped;
        // Must match the test that sets up filterRight above.
        if (in.spread > 0) {
            shapedRight = filterRight.process(sampleRight);
            if (in.drive > 0) shapedRight = std::tanh(in.drive * shapedRight) / in.drive;
            if (in.highPassHz > 0) shapedRight = lowCutRight.process(shapedRight);
        }
        const double gain = envelope * velocity * in.gain;
        const double out = 0.5 * (shaped + shapedRight) * gain;
        left[i] += float(shaped * gain * panLeft);
        right[i] += float(shapedRight * gain * panRight);
        echoSend[i] += float(out * in.delaySend);
        reverbSend[i] += float(out * in.reverbSend);
        age += dt;
    }
}

// The buffer length is the delay: 0.25 s makes 11025 samples. It must come to at least one sample,
// as process() reads a slot at once.
Echo::Echo(double seconds, double fb)
    : left(size_t(seconds * sampleRate), 0.0f), right(size_t(seconds * sampleRate), 0.0f), feedback(fb) {}

void Echo::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count) {
    const double tone = 0.35;  // repeats lose their highs: one-pole low-pass factor
    for (int i = 0; i < count; ++i) {
        // Read before the slot is overwritten: it holds what was written one full buffer ago.
        const double delayedLeft = left[position], delayedRight = right[position];
        toneLeft += (delayedLeft - toneLeft) * (1 - tone);
        toneRight += (delayedRight - toneRight) * (1 - tone);
        // The output is taken before the tone filter, so the first repeat keeps its highs and only
        // later ones darken.
        outLeft[i] += float(delayedLeft);
        outRight[i] += float(delayedRight);
        // Ping-pong: each side's repeat feeds the other side.
        left[position] = float(inLeft[i] + toneRight * feedback);
        right[position] = float(inRight[i] + toneLeft * feedback);
        if (++position == left.size()) position = 0;
    }
}

// Room 0.5 gives a feedback of 0.84 and room 1 gives 0.98; staying below 1 is what lets the tail
// die away.
Reverb::Reverb(double room, double damp)
    : feedback(float(0.7 + 0.28 * room)), damping(float(0.4 * damp)) {
    // Mutually prime delay lengths (samples at 44.1 kHz); the right channel is
    // spread a little longer for width.
    static const int combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int passLengths[4] = {556, 441, 341, 225};
    constexpr int spread = 23;
    for (int i = 0; i < 8; ++i) {
        combsLeft[i].buffer.assign(combLengths[i], 0.0f);
        combsRight[i].buffer.assign(combLengths[i] + spread, 0.0f);
    }
    for (int i = 0; i < 4; ++i) {
        passesLeft[i].buffer.assign(passLengths[i], 0.0f);
        passesRight[i].buffer.assign(passLengths[i] + spread, 0.0f);
    }
}

void Reverb::process(const float* input, float* outLeft, float* outRight, int count) {
    // Runs one sample through one side: eight combs in parallel build the decaying echoes, then
    // four all-passes in series thicken them.
    auto run = [&](std::array<Comb, 8>& combs, std::array<AllPass, 4>& passes, float in) {
        float sum = 0;
        for (Comb& comb : combs) {
            const float delayed = comb.buffer[comb.position];
            // The low-pass sits inside the loop, so highs fade faster with each pass.
            comb.store = delayed * (1 - damping) + comb.store * damping;
            comb.buffer[comb.position] = in + comb.store * feedback;
            if (++comb.position == comb.buffer.size()) comb.position = 0;
            sum += delayed;
        }
        for (AllPass& pass : passes) {
            const float delayed = pass.buffer[pass.position];
            // Stores the stage's input, so it must come before sum is replaced by the stage's
            // output.
            pass.buffer[pass.position] = sum + delayed * 0.5f;
            sum = delayed - sum;
            if (++pass.position == pass.buffer.size()) pass.position = 0;
        }
        return sum;
    };
    for (int i = 0; i < count; ++i) {
        // At room 0.5 a steady input gains 1 / (1 - 0.84) = 6.25 per comb, or 50 over eight; this
        // factor brings that to 1.5.
        const float in = input[i] * 0.03f;  // the combs' gain is high; keep the tail in range
        outLeft[i] += run(combsLeft, passesLeft, in);
        outRight[i] += run(combsRight, passesRight, in);
    }
}

}  // namespace mediagen
