#pragma once
// The GNU C library's generator (rand() after srand(), the same as random()),
// rewritten for the web player, whose C library has another: the eye
// positions, the witches' places and every coin flip depend on the exact
// sequence, so with this generator the same seed gives the native frames.
//
// It is the additive feedback generator with 31 words of state: the seed
// fills r[0..30] through the multiplicative congruence r[i] = 16807 r[i-1]
// mod 2^31 - 1 (computed as Schrage does, in 32-bit signed steps),
// r[31..33] repeat r[0..2], then r[i] = r[i-31] + r[i-3] modulo 2^32; the
// first 310 sums after the 34 set-up words are thrown away and each number
// drawn is a sum shifted right by one bit (0 to 2^31 - 1).
#include "draw/RandomSource.h"

#include <cstdint>

class GlibcRandom final : public RandomGenerator {
public:
    static constexpr int max = 2147483647;  // largest number next() returns (RAND_MAX)

    explicit GlibcRandom(unsigned value = 1) { seed(value); }

    // As srand(value); 0 acts as 1.
    void seed(unsigned value) override;

    // The next number, 0 to max.
    int next() override {
        const std::uint32_t sum = words[front] += words[rear];
        front = front + 1 == stateSize ? 0 : front + 1;
        rear = rear + 1 == stateSize ? 0 : rear + 1;
        return int(sum >> 1);
    }

private:
    static constexpr int stateSize = 31;  // words of feedback state
    static constexpr int lag = 3;         // the shorter tap: r[i-3]

    std::uint32_t words[stateSize];  // the last 31 values r[i-31..i-1], as a ring
    int front = 0;                   // ring slot of r[i-31], overwritten by r[i]
    int rear = 0;                    // ring slot of r[i-3]
};
