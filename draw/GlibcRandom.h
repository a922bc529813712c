#pragma once
// The show's generator: the GNU C library's rand() after srand() (the same as
// its random()), written out here so that every player draws the same
// numbers from the same seed, whatever its C library. The eye positions, the
// witches' places, the fire and every coin flip depend on the exact
// sequence; another C library's rand (a 15-bit congruence on Windows, others
// on musl and macOS) would make another show.
//
// It is the additive feedback generator with 31 words of state: the seed
// fills r[0..30] through the multiplicative congruence r[i] = 16807 r[i-1]
// mod 2^31 - 1 (computed as Schrage does, in 32-bit signed steps),
// r[31..33] repeat r[0..2], then r[i] = r[i-31] + r[i-3] modulo 2^32; the
// first 310 sums after the 34 set-up words are thrown away and each number
// drawn is a sum shifted right by one bit (0 to 2^31 - 1). A seed of 0 acts
// as 1, and seeds of 2^31 and above count as negative words, as glibc's do.
//
// No virtual calls and no lock: next() and fill() inline into the caller,
// which for the fire's hundred thousand draws a frame is most of their cost.
#include <cstdint>

class GlibcRandom {
public:
    static constexpr int max = 2147483647;  // largest number next() returns (RAND_MAX)

    explicit GlibcRandom(unsigned value = 1) { seed(value); }

    // As srand(value).
    void seed(unsigned value);

    // The next number, 0 to max.
    int next() {
        const std::uint32_t sum = words[front] += words[rear];
        front = front + 1 == stateSize ? 0 : front + 1;
        rear = rear + 1 == stateSize ? 0 : rear + 1;
        return int(sum >> 1);
    }

    // The next `count` numbers into numbers[0 .. count - 1], in order: the
    // same as `count` calls of next(), with the ring's places kept in
    // registers over the whole block.
    void fill(int* numbers, int count) {
        int f = front, r = rear;
        for (int k = 0; k < count; ++k) {
            const std::uint32_t sum = words[f] += words[r];
            f = f + 1 == stateSize ? 0 : f + 1;
            r = r + 1 == stateSize ? 0 : r + 1;
            numbers[k] = int(sum >> 1);
        }
        front = f;
        rear = r;
    }

private:
    static constexpr int stateSize = 31;  // words of feedback state
    static constexpr int lag = 3;         // the shorter tap: r[i-3]

    std::uint32_t words[stateSize];  // the last 31 values r[i-31..i-1], as a ring
    int front = 0;                   // ring slot of r[i-31], overwritten by r[i]
    int rear = 0;                    // ring slot of r[i-3]
};
