// The show's generator against the GNU C library's rand() it reproduces: a
// seed must give the same numbers in every player, whatever its C library.
// The sequences are pinned by numbers here, so the check holds on any
// platform; on glibc they are also compared with rand() itself.
#include "draw/GlibcRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int longRun = 1000000;  // ten story frames' worth of draws

std::vector<int> ourSequence(unsigned seed, int count) {
    GlibcRandom generator(seed);
    std::vector<int> numbers(count);
    for (int& n : numbers) n = generator.next();
    return numbers;
}

// A seed, its first three numbers and its millionth, as glibc's rand gives them.
struct Pinned {
    unsigned seed;
    int first[3];
    int millionth;
};

// 0 acts as 1; seeds of 2^31 and above are negative as a signed word; the
// last two are times of day (the demo's seeds), 2026 and 2038.
const Pinned pinned[] = {
    {0u, {1804289383, 846930886, 1681692777}, 429357853},
    {1u, {1804289383, 846930886, 1681692777}, 429357853},
    {244243u, {1538135363, 710102199, 244549541}, 2016466864},
    {2147483647u, {1065668062, 2142264300, 1066566375}, 2070068422},
    {2147483648u, {1336741213, 1210407648, 1447044896}, 1026566857},
    {4294967295u, {254925627, 1205188300, 366127624}, 949151631},
    {1767225600u, {575639922, 140812144, 1200143584}, 1678265269},
};

}  // namespace

TEST(GlibcRandom, GivesThePinnedNumbersForEachSeed) {
    for (const Pinned& p : pinned) {
        const std::vector<int> ours = ourSequence(p.seed, longRun);
        EXPECT_EQ(std::vector<int>(ours.begin(), ours.begin() + 3), std::vector<int>(p.first, p.first + 3))
            << "seed " << p.seed;
        EXPECT_EQ(ours.back(), p.millionth) << "seed " << p.seed;
    }
}

#ifdef __GLIBC__
// First `count` numbers of the C library's rand after srand(seed).
std::vector<int> glibcSequence(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> numbers(count);
    for (int& n : numbers) n = std::rand();
    return numbers;
}

TEST(GlibcRandom, DrawsGlibcsSequenceOverAMillionNumbers) {
    std::vector<unsigned> seeds = {2u, 127773u, 2147483646u, 4102444800u};
    for (const Pinned& p : pinned) seeds.push_back(p.seed);
    for (unsigned seed : seeds)
        ASSERT_EQ(ourSequence(seed, longRun), glibcSequence(seed, longRun)) << "seed " << seed;
}

TEST(GlibcRandom, DrawsGlibcsSequenceForManySeeds) {
    // Seeds spread over the whole range by a generator of their own.
    unsigned seed = 12345;
    for (int i = 0; i < 500; ++i) {
        seed = seed * 1664525u + 1013904223u;
        ASSERT_EQ(ourSequence(seed, 200), glibcSequence(seed, 200)) << "seed " << seed;
    }
}
#endif

TEST(GlibcRandom, ReseedingStartsTheSequenceAfresh) {
    GlibcRandom generator(7);
    for (int i = 0; i < 1234; ++i) generator.next();
    generator.seed(244243);
    EXPECT_EQ(generator.next(), 1538135363);
    EXPECT_EQ(generator.next(), 710102199);
    EXPECT_EQ(generator.next(), 244549541);
}

TEST(GlibcRandom, BlocksOfAnySizeContinueTheSequence) {
    // Sizes around the ring's 31 words, and a fire row's 1280.
    const int sizes[] = {0, 1, 2, 3, 30, 31, 32, 62, 1280, 638, 7};
    int total = 0;
    for (int n : sizes) total += n;
    const std::vector<int> expected = ourSequence(99, total + 5);

    GlibcRandom generator(99);
    std::vector<int> drawn;
    for (int n : sizes) {
        std::vector<int> block(n + 1, -1);
        generator.fill(block.data(), n);
        EXPECT_EQ(block[n], -1) << "block of " << n << " wrote past its end";
        drawn.insert(drawn.end(), block.begin(), block.begin() + n);
    }
    for (int i = 0; i < 5; ++i) drawn.push_back(generator.next());
    EXPECT_EQ(drawn, expected);
}
