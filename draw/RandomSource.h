#pragma once
// The one random sequence of the show. Every random choice, the scene
// timeline's coin flips and the effects' own draws alike, is drawn through
// one RandomSource handed to them in the Stage, so the order of the draws,
// which is part of the show (each draw shifts every later one), is decided
// in one place.
//
// The numbers come from a RandomGenerator. The native demo's is the C
// library's srand and rand, so its sequences are the platform's, exactly as
// if the effects called rand themselves; another player may hand in a
// generator of its own (the same seed then gives another show, unless that
// generator reproduces the C library's).
#include <cstdint>

class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    // Restarts the sequence from `value`.
    virtual void seed(unsigned value) = 0;
    // The next number of the sequence, 0 or more (the C library's rand:
    // 0 to RAND_MAX).
    virtual int next() = 0;
};

// srand and rand of the C library: one sequence per process, shared with
// anyone else who calls rand.
class CLibraryGenerator : public RandomGenerator {
public:
    void seed(unsigned value) override;
    int next() override;
};

class RandomSource {
public:
    // Draws from the C library's generator.
    RandomSource();
    // Draws from `generator`, which must outlive the source.
    explicit RandomSource(RandomGenerator& generator) : generator(&generator) {}

    void seed(unsigned value) { generator->seed(value); }

    // One number of the sequence as the generator gives it (the eyes place
    // themselves with raw() % span).
    int raw() {
        ++draws;
        return generator->next();
    }

    // A number from min to max, both included: min + raw() % (max - min + 1),
    // the arithmetic of SGE's sge_Random, so each call takes exactly one
    // number of the sequence and gives what sge_Random would have given.
    int between(int min, int max) { return min + raw() % (max - min + 1); }

    // How many numbers this source has drawn since it was made. Tests use it
    // to check that every frame draws exactly its share of the sequence.
    std::uint64_t count() const { return draws; }

private:
    RandomGenerator* generator;  // not owned
    std::uint64_t draws = 0;     // numbers drawn through this source
};
