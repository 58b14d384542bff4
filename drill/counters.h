// The system counters behind the clock and the random seed. They come in as
// functions so that a test can say exactly what the system reports.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace koropon::drill {

// Milliseconds since system start; wraps to 0 after 2^32 ms.
using TickCounter = std::function<std::uint32_t()>;

// A high-resolution counter; nullopt when it cannot be read.
using PerformanceCounter = std::function<std::optional<std::uint64_t>()>;

TickCounter platformTickCount();
PerformanceCounter platformPerformanceCounter();

} // namespace koropon::drill
