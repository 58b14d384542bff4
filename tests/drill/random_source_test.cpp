#include "drill/random_source.h"

#include "tests/drill/fakes.h"

#include <gtest/gtest.h>

namespace koropon::drill {
namespace {

using testing::constantCounter;
using testing::constantTicks;

TEST(RandomSource, StepsTheSeedAndDrawsFromItsTopBits)
{
    RandomSource random(constantCounter(0), constantTicks(0));
    random.reseed();
    const std::uint32_t draws[] = {0, 0, 4, 1, 1, 3, 1, 0, 1, 2};
    const std::uint32_t seeds[] = {1, 134775814u, 3698175007u, 870078620u};
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        EXPECT_EQ(random.randomBelow(5), draws[i]) << "draw " << i;
        if (i < std::size(seeds)) {
            EXPECT_EQ(random.seed(), seeds[i]) << "draw " << i;
        }
    }
}

TEST(RandomSource, ResultIsTheHighWordOfNewSeedTimesBound)
{
    RandomSource random(constantCounter(0), constantTicks(0));
    // Each seed is the one whose next step gives the new seed named beside it.
    const struct { std::uint32_t seed; std::uint32_t n; std::uint32_t result; } cases[] = {
        {1298181734u, 5, 4},                    // new seed 0xFFFFFFFF
        {1298181734u, 0x7FFFFFFFu, 0x7FFFFFFEu}, // new seed 0xFFFFFFFF
        {2796574515u, 2, 1},                    // new seed 0x80000000
        {3445665382u, 2, 0},                    // new seed 0x7FFFFFFF: low bit set, top bit clear
        {3445665382u, 1, 0},
    };
    for (const auto& c : cases) {
        random.setSeed(c.seed);
        EXPECT_EQ(random.randomBelow(c.n), c.result) << c.seed << " / " << c.n;
    }
}

TEST(RandomSource, ReseedTakesTheLowWordOfThePerformanceCounter)
{
    RandomSource random(constantCounter(0x1'2345'6789u), constantTicks(42));
    random.reseed();
    EXPECT_EQ(random.seed(), 0x23456789u);
}

TEST(RandomSource, ReseedFallsBackToTheTickCountWhenTheCounterFails)
{
    RandomSource random([] { return std::optional<std::uint64_t>(); }, constantTicks(987654));
    random.reseed();
    EXPECT_EQ(random.seed(), 987654u);
}

} // namespace
} // namespace koropon::drill
