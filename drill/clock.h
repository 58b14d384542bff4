// The elapsed-time clock. It never counts ticks: each update works the time
// out afresh from the tick counter and the start tick.
#pragma once

#include "drill/counters.h"

#include <cstdint>
#include <string>

namespace drill {

// The periodic trigger (500 ms in the window). Its integer tag holds the
// start tick.
class PeriodicTrigger {
public:
    virtual ~PeriodicTrigger() = default;
    virtual bool Enabled() const = 0;
    // Switching on may raise EOutOfResources "タイマーを取得できません".
    virtual void SetEnabled(bool on) = 0;
    virtual std::int32_t Tag() const = 0;
    virtual void SetTag(std::int32_t tag) = 0;
};

// Where the clock text is shown.
class ClockDisplay {
public:
    virtual ~ClockDisplay() = default;
    virtual void SetCaption(const std::string& text) = 0;
};

constexpr std::uint32_t ClockPeriodMs = 500;
inline constexpr const char* InitialClockText = "00ふん00びょう";

// "%.2Dふん%.2Dびょう" of an elapsed time in milliseconds.
std::string ClockText(std::uint32_t elapsedMs);

// Records the start tick, shows the text at once, switches the trigger on
// (a running trigger keeps its rhythm).
void StartClock(PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks);
// Shows the clock text for the current moment.
void UpdateClock(const PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks);
// Switches the trigger off; the text stays.
void StopClock(PeriodicTrigger& trigger);

} // namespace drill
