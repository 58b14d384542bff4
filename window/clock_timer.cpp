#include "window/clock_timer.h"

#include "drill/errors.h"

namespace koropon::window {

ClockTimer::ClockTimer(QObject* parent, int intervalMs) : QTimer(parent)
{
    setInterval(intervalMs);
    setTimerType(Qt::CoarseTimer);
}

void ClockTimer::setEnabled(bool on)
{
    if (on == isActive())
        return;
    if (!on) {
        stop();
        return;
    }
    start();
    // QTimer reports a refused system timer only by staying inactive.
    if (!isActive())
        throw drill::OutOfResources("タイマーを取得できません");
}

} // namespace koropon::window
