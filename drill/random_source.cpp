#include "drill/random_source.h"

#include "drill/verify.h"

#include <utility>

namespace koropon::drill {

RandomSource::RandomSource(PerformanceCounter performanceCounter, TickCounter tickCount)
    : performanceCounter_(std::move(performanceCounter)), tickCount_(std::move(tickCount))
{
    verify(performanceCounter_ && tickCount_, "RandomSource needs both counters");
}

void RandomSource::reseed()
{
    if (const auto counter = performanceCounter_())
        seed_ = static_cast<std::uint32_t>(*counter);
    else
        seed_ = tickCount_();
}

std::uint32_t RandomSource::randomBelow(std::uint32_t n)
{
    verify(n > 0, "randomBelow needs a positive bound");
    seed_ = seed_ * kMultiplier + 1;
    // The low bits of this generator have short periods; the top bits do not.
    return static_cast<std::uint32_t>((std::uint64_t{seed_} * n) >> 32);
}

} // namespace koropon::drill
