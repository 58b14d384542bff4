#include "drill/clock.h"

#include <cstdio>

namespace koropon::drill {

std::string clockText(std::uint32_t elapsedMs)
{
    // The elapsed time is read as unsigned, so past 2^31 ms (about 24.8
    // days) the clock keeps counting up, to 71582ふん47びょう, and wraps only
    // where the tick counter itself does.
    const std::uint32_t minutes = elapsedMs / 60000;
    const std::uint32_t seconds = elapsedMs % 60000 / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%02uふん%02uびょう", unsigned(minutes), unsigned(seconds));
    return text;
}

void startClock(DrillClock& clock, PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks)
{
    clock.startTick = ticks();
    updateClock(clock, display, ticks);
    if (!trigger.enabled()) trigger.setEnabled(true);
}

void updateClock(const DrillClock& clock, ClockDisplay& display, const TickCounter& ticks)
{
    // Unsigned subtraction is modulo 2^32, so a wrap of the counter between
    // start and now does not matter.
    display.setText(clockText(ticks() - clock.startTick));
}

void stopClock(PeriodicTrigger& trigger)
{
    if (trigger.enabled()) trigger.setEnabled(false);
}

} // namespace koropon::drill
