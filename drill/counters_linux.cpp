#include "drill/counters.h"

#include <ctime>

namespace koropon::drill {

namespace {

std::optional<std::uint64_t> nanoseconds(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return std::nullopt;
    return std::uint64_t(now.tv_sec) * 1'000'000'000u + std::uint64_t(now.tv_nsec);
}

} // namespace

TickCounter platformTickCount()
{
    // The boot-time clock goes on counting through suspend, as a tick count
    // since system start must.
    return [] { return static_cast<std::uint32_t>(nanoseconds(CLOCK_BOOTTIME).value_or(0) / 1'000'000u); };
}

PerformanceCounter platformPerformanceCounter()
{
    return [] { return nanoseconds(CLOCK_MONOTONIC); };
}

} // namespace koropon::drill
