// The show's random source: SGE's sge_Random arithmetic on its generator's
// numbers, one number of the sequence per draw, counted, whether drawn one
// by one or a block at a time; and a generator handed in by a test is the
// only one drawn from.
#include "draw/Gfx.h"
#include "draw/RandomSource.h"
#include "effects/Fire.h"
#include "effects/LightBeams.h"
#include "effects/WitchFlock.h"
#include "support/EffectFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Every range the show draws from, in a mixed order.
const std::pair<int, int> showRanges[] = {{0, 1},   {0, 10},   {0, 255},  {1, 4},   {2, 6},
                                          {3, 7},   {40, 600}, {40, 440}, {0, 640}, {0, 400}};

#ifdef __GLIBC__
// On glibc the C library's rand is the show's generator, so SGE's own
// sge_Random, drawing from rand, must give what the source gives.
TEST(RandomSource, DrawsWhatSgeRandomDrawsFromTheSameSeed) {
    RandomSource source;
    for (unsigned seed : {1u, 244243u, 4000000000u}) {
        std::vector<int> ours, theirs;
        source.seed(seed);
        for (int i = 0; i < 30000; ++i) {
            const auto [min, max] = showRanges[i % 10];
            ours.push_back(source.between(min, max));
        }
        std::srand(seed);
        for (int i = 0; i < 30000; ++i) {
            const auto [min, max] = showRanges[i % 10];
            theirs.push_back(gfx::library::random(min, max));
        }
        EXPECT_EQ(ours, theirs) << "seed " << seed;
    }
}
#endif

TEST(RandomSource, ScalesAsSgeRandomDoesAtTheEndsOfTheSequence) {
    struct Case {
        int number, min, max, expected;
    };
    const Case cases[] = {
        {0, 3, 7, 3},     {4, 3, 7, 7},           {5, 3, 7, 3},           {2147483647, 0, 1, 1},
        {2147483646, 0, 1, 0}, {2147483647, 0, 10, 1}, {2147483647, 0, 255, 255}, {2147483647, 40, 600, 371},
        {10, 0, 10, 10},  {11, 0, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomSource::scale(c.number, c.min, c.max), c.expected)
            << c.number << " in " << c.min << ".." << c.max;
}

TEST(RandomSource, BlocksAndSingleDrawsTakeTheSameSequence) {
    RandomSource singly, mixed;
    singly.seed(244243);
    mixed.seed(244243);
    std::vector<int> expected, drawn;
    for (int i = 0; i < 3000; ++i) expected.push_back(singly.raw());
    int block[1280];
    for (int n : {638, 1, 1280, 0, 31, 1050}) {
        mixed.rawBlock(block, n);
        drawn.insert(drawn.end(), block, block + n);
    }
    EXPECT_EQ(mixed.count(), drawn.size());
    EXPECT_EQ(drawn, std::vector<int>(expected.begin(), expected.begin() + drawn.size()));
}

// Hands out 0, 1, 2, ... and remembers its seeds.
class CountingGenerator : public RandomGenerator {
public:
    void seed(unsigned value) override {
        seeds.push_back(value);
        nextValue = 0;
    }
    int next() override { return nextValue++; }
    std::vector<unsigned> seeds;
    int nextValue = 0;
};

TEST(RandomSource, TakesOneNumberPerDrawAndCountsEvery) {
    CountingGenerator generator;
    RandomSource source(generator);
    source.seed(5);
    EXPECT_EQ(source.between(3, 7), 3);     // 3 + 0 % 5
    EXPECT_EQ(source.between(0, 1), 1);     // 1 % 2
    EXPECT_EQ(source.raw(), 2);
    EXPECT_EQ(source.between(40, 42), 40);  // 40 + 3 % 3
    int block[3];
    source.rawBlock(block, 3);
    EXPECT_EQ(std::vector<int>(block, block + 3), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(source.count(), 7u);
    source.seed(6);  // a new seed restarts the sequence, not the count
    EXPECT_EQ(source.raw(), 0);
    EXPECT_EQ(source.count(), 8u);
    EXPECT_EQ(generator.seeds, (std::vector<unsigned>{5, 6}));
}

TEST(RandomSource, EffectsDrawOnlyFromTheStagesSource) {
    testsupport::ensureSdl();
    SDL_Surface* screen = testsupport::makeScreen();
    FixedClock clock{1000};
    MediaCatalogue media;
    CountingGenerator generator;
    RandomSource source(generator);
    const Stage stage{screen, clock, media, source};

    std::srand(99);
    const int expectedNext = std::rand();
    std::srand(99);
    WitchFlock flock(stage);
    LightBeams::drawFrame(stage);
    // The flock's thirty draws and the beams' two all came from our generator
    // (witch i starts at x = 3i, the first of its three numbers) ...
    EXPECT_EQ(source.count(), 32u);
    EXPECT_EQ(generator.nextValue, 32);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(flock.witches[i].x, 3 * i);
    // ... and so did the fire's, a block at a time ...
    Fire fire(stage);
    fire.update();
    EXPECT_EQ(source.count(), 32u + 100478u);
    EXPECT_EQ(generator.nextValue, 32 + 100478);
    // ... and none from the C library's.
    EXPECT_EQ(std::rand(), expectedNext);
    SDL_FreeSurface(screen);
}

}  // namespace
