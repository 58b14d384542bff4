// Test doubles for what the engine meets in the window: counters that report
// exactly what a test tells them, a timer, a clock label, answer cells and the
// history list, all held in memory.
#pragma once

#include "drill/clock.h"
#include "drill/counters.h"
#include "drill/errors.h"
#include "drill/grading.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace koropon::drill {

// Marks by name in a test's failure message.
inline void PrintTo(Mark mark, std::ostream* out)
{
    static const char* const names[] = {"Empty", "Filled", "Right", "Wrong"};
    *out << names[static_cast<int>(mark)];
}

} // namespace koropon::drill

namespace koropon::drill::testing {

// Reports `values` in turn and then keeps reporting the last one; `reads`,
// when given, counts how often it was read.
inline PerformanceCounter sequenceCounter(std::vector<std::uint64_t> values,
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

inline PerformanceCounter constantCounter(std::uint64_t value)
{
    return sequenceCounter({value});
}

inline TickCounter constantTicks(std::uint32_t value)
{
    return [value] { return value; };
}

class FakeTrigger : public PeriodicTrigger {
public:
    bool enabled() const override { return on; }
    void setEnabled(bool on) override
    {
        if (on && refuse) throw OutOfResources("タイマーを取得できません");
        this->on = on;
        ++switches;
    }

    // What the window's timer does when its period ends: tick, but only
    // while it is on.
    template <class Handler> void elapse(Handler&& onTick) const
    {
        if (on) onTick();
    }

    bool on = false;
    bool refuse = false;
    int switches = 0;
};

class FakeDisplay : public ClockDisplay {
public:
    void setText(const std::string& value) override { text = value; }
    std::string text = kInitialClockText;
};

// An answer cell that keeps every mark it is given, in order.
struct FakeCell : AnswerCell {
    std::string text() const override { return typed; }
    void addMark(Mark mark) override { marks.push_back(mark); }

    std::string typed;
    std::vector<Mark> marks;
};

struct FakeHistory : HistoryList {
    void insertAtTop(const std::string& line) override
    {
        if (refuse) throw OutOfResources("行を挿入できません");
        lines.insert(lines.begin(), line);
    }
    std::vector<std::string> lines;
    bool refuse = false;
};

} // namespace koropon::drill::testing
