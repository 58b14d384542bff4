// The clock's periodic trigger as a window timer with an integer tag; its
// timeout() is the tick.
#pragma once

#include "drill/clock.h"

#include <QTimer>

namespace koropon::window {

class ClockTimer : public QTimer, public drill::PeriodicTrigger {
public:
    ClockTimer(QObject* parent, int intervalMs);

    bool enabled() const override { return isActive(); }
    void setEnabled(bool on) override;
    std::int32_t tag() const override { return tag_; }
    void setTag(std::int32_t tag) override { tag_ = tag; }

private:
    std::int32_t tag_ = 0;
};

} // namespace koropon::window
