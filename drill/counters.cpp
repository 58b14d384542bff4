#include "counters.h"

#include <chrono>
#include <ctime>

namespace drill {

TickCounter PlatformTickCount()
{
    return [] {
#ifdef CLOCK_BOOTTIME
        // Counts on through suspend, like a tick count since system start.
        timespec now{};
        if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
            return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000u
                                              + std::uint64_t(now.tv_nsec) / 1000000u);
#endif
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    };
}

PerformanceCounter PlatformPerformanceCounter()
{
    return []() -> std::optional<std::uint64_t> {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count());
    };
}

} // namespace drill
