#include "clock.h"

#include <cstdio>

namespace drill {

std::string ClockText(std::uint32_t elapsedMs)
{
    // Read as signed, so that times of 2^31 ms and more come out negative
    // rather than as huge minute counts.
    const auto elapsed = static_cast<std::int32_t>(elapsedMs);
    const std::int32_t minutes = elapsed / 60000;
    const std::int32_t seconds = (elapsed - minutes * 60000) / 1000;
    char text[64];
    std::snprintf(text, sizeof text, "%.2dふん%.2dびょう", int(minutes), int(seconds));
    return text;
}

void StartClock(PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks)
{
    trigger.SetTag(static_cast<std::int32_t>(ticks()));
    UpdateClock(trigger, display, ticks);
    if (!trigger.Enabled()) trigger.SetEnabled(true);
}

void UpdateClock(const PeriodicTrigger& trigger, ClockDisplay& display, const TickCounter& ticks)
{
    // Unsigned subtraction is modulo 2^32, so a wrap of the counter between
    // start and now does not matter.
    display.SetCaption(ClockText(ticks() - static_cast<std::uint32_t>(trigger.Tag())));
}

void StopClock(PeriodicTrigger& trigger)
{
    if (trigger.Enabled()) trigger.SetEnabled(false);
}

} // namespace drill
