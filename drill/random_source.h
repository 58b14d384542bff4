// The program's one random source: a linear congruential generator whose
// results come from the top bits of the seed.
#pragma once

#include "drill/counters.h"

#include <cstdint>

namespace koropon::drill {

class RandomSource {
public:
    RandomSource(PerformanceCounter performanceCounter, TickCounter tickCount);

    // Seed := low 32 bits of the performance counter, or the tick count
    // when the counter cannot be read.
    void reseed();

    // 0 <= result < n, n > 0. Advances the seed by one step.
    std::uint32_t randomBelow(std::uint32_t n);

    std::uint32_t seed() const { return seed_; }
    void setSeed(std::uint32_t seed) { seed_ = seed; }

    static constexpr std::uint32_t kMultiplier = 134775813u; // 0x08088405

private:
    PerformanceCounter performanceCounter_;
    TickCounter tickCount_;
    std::uint32_t seed_ = 0;
};

} // namespace koropon::drill
