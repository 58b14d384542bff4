// Counters that report exactly what a test tells them to.
#pragma once

#include "drill/counters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace drill::testing {

// Reports `values` in turn and then keeps reporting the last one; `reads`,
// when given, counts how often it was read.
inline PerformanceCounter SequenceCounter(std::vector<std::uint64_t> values,
                                          std::shared_ptr<int> reads = nullptr)
{
    auto next = std::make_shared<std::size_t>(0);
    return [values = std::move(values), next, reads]() -> std::optional<std::uint64_t> {
        if (reads) ++*reads;
        const std::uint64_t value = values[std::min(*next, values.size() - 1)];
        ++*next;
        return value;
    };
}

inline PerformanceCounter ConstantCounter(std::uint64_t value)
{
    return SequenceCounter({value});
}

inline TickCounter ConstantTicks(std::uint32_t value)
{
    return [value] { return value; };
}

} // namespace drill::testing
