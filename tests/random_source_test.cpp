// The show's random source: the same numbers as SGE's sge_Random from the C
// library's generator, one number of the sequence per draw, counted; and a
// generator handed in by another player is the only one drawn from.
#include "draw/Gfx.h"
#include "draw/RandomSource.h"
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

TEST(RandomSource, DrawsWhatSgeRandomDrawsFromTheSameSeed) {
    RandomSource source;
    for (unsigned seed : {1u, 244243u, 4000000000u}) {
        std::vector<int> ours, theirs;
        source.seed(seed);
        for (int i = 0; i < 3000; ++i) {
            const auto [min, max] = showRanges[i % 10];
            ours.push_back(source.between(min, max));
        }
        std::srand(seed);
        for (int i = 0; i < 3000; ++i) {
            const auto [min, max] = showRanges[i % 10];
            theirs.push_back(gfx::library::random(min, max));
        }
        EXPECT_EQ(ours, theirs) << "seed " << seed;
    }
}

TEST(RandomSource, RawIsTheCLibrarysRand) {
    RandomSource source;
    source.seed(77);
    const int a = source.raw(), b = source.raw();
    std::srand(77);
    EXPECT_EQ(a, std::rand());
    EXPECT_EQ(b, std::rand());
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
    EXPECT_EQ(source.count(), 4u);
    source.seed(6);  // a new seed restarts the sequence, not the count
    EXPECT_EQ(source.raw(), 0);
    EXPECT_EQ(source.count(), 5u);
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
    // ... and none from the C library's.
    EXPECT_EQ(std::rand(), expectedNext);
    SDL_FreeSurface(screen);
}

}  // namespace
