#pragma once
// The synthesizer's building blocks: one sounding note (Voice) and the two
// shared effects (Echo, Reverb). Everything runs at a fixed sample rate and
// is deterministic: the noise comes from a seeded generator.
#include "common/Random.h"
#include "music/Song.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mediagen {

inline constexpr int sampleRate = 44100;  // samples per second per channel

// An attack-decay-sustain-release envelope stepped one sample at a time.
class EnvelopeState {
public:
    explicit EnvelopeState(const Envelope& shape);
    double next();               // the level for this sample, 0..1
    void release() { if (stage != Stage::Done) stage = Stage::Release; }
    bool done() const { return stage == Stage::Done; }

private:
    enum class Stage { Attack, Decay, Sustain, Release, Done };
    double sustain;              // level held after the decay, 0..1
    double attackStep;           // level gained per sample in the attack
    double decayFactor;          // per-sample factor of the fall toward sustain
    double releaseFactor;        // per-sample factor of the release
    Stage stage = Stage::Attack;
    double level = 0;            // current output 0..1
};

// A state-variable filter (trapezoidal, stable under fast cutoff changes).
class Filter {
public:
    void setup(FilterMode mode, double cutoffHz, double resonance);
    double process(double input);

private:
    FilterMode mode = FilterMode::LowPass;
    double g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;  // coefficients
    double ic1 = 0, ic2 = 0;                       // integrator states
};

// One note of one instrument, from its trigger to the end of its release.
class Voice {
public:
    Voice(const Instrument& instrument, int midiNote, double velocity, uint64_t noiseSeed);
    // Adds this voice's next `count` samples into the left and right buffers.
    void render(float* left, float* right, float* echoSend, float* reverbSend, int count);
    void release();
    bool finished() const { return amp.done(); }

private:
    const Instrument* instrument;
    double baseHz;                         // frequency of the played note
    double velocity;                       // 0..1.3 level factor
    std::vector<double> phases;            // one per oscillator, 0..1
    EnvelopeState amp, filterEnv;
    Filter filter, filterRight;            // filterRight: the right side's, for an instrument with a spread
    Filter lowCut, lowCutRight;            // the instrument's fixed high-pass, when it has one
    Random noise;
    double age = 0;                        // seconds since the trigger
    double panLeft, panRight;              // constant-power pan gains
};

// A stereo echo whose repeats cross from side to side and darken.
class Echo {
public:
    Echo(double seconds, double feedback);
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int count);

private:
    std::vector<float> left, right;  // circular buffers
    size_t position = 0;
    double feedback;
    double toneLeft = 0, toneRight = 0;  // one-pole low-pass states on the repeats
};

// A stereo room reverb of parallel comb filters and serial all-passes.
class Reverb {
public:
    Reverb(double room, double damping);
    void process(const float* input, float* outLeft, float* outRight, int count);

private:
    struct Comb {
        std::vector<float> buffer;
        size_t position = 0;
        float store = 0;  // damping low-pass state
    };
    struct AllPass {
        std::vector<float> buffer;
        size_t position = 0;
    };
    std::array<Comb, 8> combsLeft, combsRight;
    std::array<AllPass, 4> passesLeft, passesRight;
    float feedback, damping;
};

}  // namespace mediagen
