// The elapsed-time clock. It never counts ticks: each update works the time
// out afresh from the tick counter and the start tick.
#pragma once

#include "drill/counters.h"

#include <cstdint>
#include <string>

namespace koropon::drill {

// The periodic trigger (500 ms in the window) whose ticks update the clock.
class PeriodicTrigger {
public:
    virtual ~PeriodicTrigger() = default;
    virtual bool enabled() const = 0;
    // Switching on may raise OutOfResources "タイマーを取得できません".
    virtual void setEnabled(bool on) = 0;
};

// A drill's clock: the tick counter's value when the drill started.
struct DrillClock {
    std::uint32_t startTick = 0;
};

// Where the clock text is shown.
class ClockDisplay {
public:
    virtual ~ClockDisplay() = default;
    virtual void setText(const std::string& text) = 0;
};

constexpr std::uint32_t kClockPeriodMs = 500;
inline constexpr const char* kInitialClockText = "00ふん00びょう";

// "%.2Dふん%.2Dびょう" of an elapsed time in milliseconds.
std::string clockText(std::uint32_t elapsedMs);

// Records the start tick, shows the text at once, switches the trigger on
// (a running trigger keeps its rhythm).
void startClock(DrillClock& clock, PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks);
// Shows the clock text for the current moment.
void updateClock(const DrillClock& clock, ClockDisplay& display, const TickCounter& ticks);
// Switches the trigger off; the text stays.
void stopClock(PeriodicTrigger& trigger);

} // namespace koropon::drill
