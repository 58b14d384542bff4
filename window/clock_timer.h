// The clock's periodic trigger as a window timer; its timeout() is the tick.
#pragma once

#include "drill/clock.h"

#include <QTimer>

namespace koropon::window {

class ClockTimer : public QTimer, public drill::PeriodicTrigger {
public:
    ClockTimer(QObject* parent, int intervalMs);

    bool enabled() const override { return isActive(); }
    void setEnabled(bool on) override;
};

} // namespace koropon::window
