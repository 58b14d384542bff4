#include "drill/counters.h"

#include <windows.h>

namespace koropon::drill {

TickCounter platformTickCount()
{
    // Windows' own tick count: milliseconds since system start, wrapping
    // after 2^32 ms, and counting on through sleep.
    return [] { return static_cast<std::uint32_t>(GetTickCount64()); };
}

PerformanceCounter platformPerformanceCounter()
{
    return []() -> std::optional<std::uint64_t> {
        LARGE_INTEGER count, frequency;
        if (!QueryPerformanceCounter(&count) || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
            return std::nullopt;
        // In nanoseconds, as on every platform; split so that the product
        // does not overflow for a machine that has run for years.
        const auto ticks = std::uint64_t(count.QuadPart), hz = std::uint64_t(frequency.QuadPart);
        return ticks / hz * 1'000'000'000u + ticks % hz * 1'000'000'000u / hz;
    };
}

} // namespace koropon::drill
