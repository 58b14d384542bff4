#include "window/clock_timer.h"

#include "controls/error_box.h"
#include "drill/errors.h"

namespace koropon::window {

ClockTimer::ClockTimer(QObject* parent, int intervalMs) : QObject(parent)
{
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimer)
            controls::dispatch([this] { onTimer(this); });
    });
}

void ClockTimer::setEnabled(bool on)
{
    if (on == timer_.isActive())
        return;
    if (!on) {
        timer_.stop();
        return;
    }
    timer_.start();
    // QTimer reports a refused system timer only by staying inactive.
    if (!timer_.isActive())
        throw drill::OutOfResources("タイマーを取得できません");
}

} // namespace koropon::window
