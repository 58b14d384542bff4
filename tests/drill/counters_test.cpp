#include "drill/counters.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace koropon::drill {
namespace {

TEST(platformCounters, AdvanceWithRealTime)
{
    const TickCounter ticks = platformTickCount();
    const PerformanceCounter counter = platformPerformanceCounter();
    const std::uint32_t ticksBefore = ticks();
    const auto counterBefore = counter();
    ASSERT_TRUE(counterBefore.has_value());

    std::this_thread::sleep_for(std::chrono::milliseconds(30));

    EXPECT_GE(std::uint32_t(ticks() - ticksBefore), 29u);
    EXPECT_GE(*counter() - *counterBefore, 30'000'000u) << "nanoseconds";
}

} // namespace
} // namespace koropon::drill
