#pragma once
// A small seeded random generator (SplitMix64) for the pictures' scattered
// details and the music's noise. Our own, so the same seed gives the same
// media on every machine and every C library.
#include <cstdint>

namespace mediagen {

class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}

    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [low, high).
    double range(double low, double high) { return low + (high - low) * uniform(); }
    // Uniform integer in [low, high], both ends included.
    int integer(int low, int high) { return low + int(next() % uint64_t(high - low + 1)); }
    // True with the given probability.
    bool chance(double probability) { return uniform() < probability; }

private:
    uint64_t state;  // advances by a fixed odd constant per draw
};

}  // namespace mediagen
