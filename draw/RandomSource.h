#pragma once
// The one random sequence of the show. Every random choice, the scene
// timeline's coin flips and the effects' own draws alike, is drawn through
// one RandomSource handed to them in the Stage, so the order of the draws,
// which is part of the show (each draw shifts every later one), is decided
// in one place.
//
// The numbers come from the source's own GlibcRandom, the same generator in
// every player, called inline: the fire alone draws 100,478 numbers a story
// frame. Tests may hand in a RandomGenerator of their own instead (a
// counting one, say), which is then called once per number.
#include "draw/GlibcRandom.h"

#include <cstdint>

// A sequence a test hands in instead of the show's generator.
class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;
    // Restarts the sequence from `value`.
    virtual void seed(unsigned value) = 0;
    // The next number of the sequence, 0 or more.
    virtual int next() = 0;
};

class RandomSource {
public:
    // Draws from its own GlibcRandom, seeded with 1 until seed() is called.
    RandomSource() = default;
    // Draws from `generator`, which must outlive the source.
    explicit RandomSource(RandomGenerator& generator) : injected(&generator) {}

    // As srand(value).
    void seed(unsigned value) {
        if (injected)
            injected->seed(value);
        else
            own.seed(value);
    }

    // One number of the sequence, 0 to GlibcRandom::max (the eyes place
    // themselves with raw() % span).
    int raw() {
        ++draws;
        return injected ? injected->next() : own.next();
    }

    // A number from min to max, both included: scale(raw(), min, max), so
    // each call takes exactly one number of the sequence and gives what SGE's
    // sge_Random would have given from it.
    int between(int min, int max) { return scale(raw(), min, max); }

    // The next `count` numbers of the sequence into numbers[0 .. count - 1],
    // as `count` calls of raw() would give them; for a loop that draws many,
    // which then scales them itself.
    void rawBlock(int* numbers, int count) {
        draws += std::uint64_t(count);
        if (!injected) {
            own.fill(numbers, count);
            return;
        }
        for (int k = 0; k < count; ++k) numbers[k] = injected->next();
    }

    // sge_Random's arithmetic, min + number % (max - min + 1), for a number
    // of the sequence (0 or more) and min <= max.
    static int scale(int number, int min, int max) { return min + number % (max - min + 1); }

    // How many numbers this source has drawn since it was made. Tests use it
    // to check that every frame draws exactly its share of the sequence.
    std::uint64_t count() const { return draws; }

private:
    GlibcRandom own;                       // the show's generator, unless a test hands in another
    RandomGenerator* injected = nullptr;   // a test's generator, not owned; null for the show's own
    std::uint64_t draws = 0;               // numbers drawn through this source
};
