// The web player's rewrite of the C library's generator against the native
// rand() it must reproduce: the browser's frames equal the native ones only
// if every seed gives the same numbers.
#include "web/GlibcRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// First `count` numbers of the native generator after srand(seed).
std::vector<int> nativeSequence(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> numbers(count);
    for (int& n : numbers) n = std::rand();
    return numbers;
}

std::vector<int> rewrittenSequence(unsigned seed, int count) {
    GlibcRandom generator(seed);
    std::vector<int> numbers(count);
    for (int& n : numbers) n = generator.next();
    return numbers;
}

}  // namespace

TEST(GlibcRandom, DrawsTheNativeSequenceForEdgeSeeds) {
    // 0 acts as 1; seeds of 2^31 and above are negative as a signed word.
    const unsigned seeds[] = {0u, 1u, 2u, 244243u, 127773u, 2147483646u, 2147483647u, 2147483648u, 4294967295u};
    for (unsigned seed : seeds) EXPECT_EQ(rewrittenSequence(seed, 2000), nativeSequence(seed, 2000)) << "seed " << seed;
}

TEST(GlibcRandom, DrawsTheNativeSequenceForManySeeds) {
    // Seeds spread over the whole range by a generator of their own.
    unsigned seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1664525u + 1013904223u;
        ASSERT_EQ(rewrittenSequence(seed, 200), nativeSequence(seed, 200)) << "seed " << seed;
    }
}

TEST(GlibcRandom, StaysWithTheNativeSequenceOverALongRun) {
    // Ten story frames' worth of draws after the show's own seed.
    EXPECT_EQ(rewrittenSequence(244243, 1000000), nativeSequence(244243, 1000000));
}

TEST(GlibcRandom, ReseedingStartsTheSequenceAfresh) {
    GlibcRandom generator(7);
    for (int i = 0; i < 1234; ++i) generator.next();
    generator.seed(244243);
    EXPECT_EQ(generator.next(), 1538135363);
    EXPECT_EQ(generator.next(), 710102199);
    EXPECT_EQ(generator.next(), 244549541);
}
