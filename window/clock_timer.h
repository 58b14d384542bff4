// The clock's periodic trigger as a window timer with an integer tag.
#pragma once

#include "drill/clock.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace koropon::window {

class ClockTimer : public QObject, public drill::PeriodicTrigger {
public:
    explicit ClockTimer(QObject* parent, int intervalMs);

    bool enabled() const override { return timer_.isActive(); }
    void setEnabled(bool on) override;
    std::int32_t tag() const override { return tag_; }
    void setTag(std::int32_t tag) override { tag_ = tag; }
    int interval() const { return timer_.interval(); }

    std::function<void(QObject* sender)> onTimer;

private:
    QTimer timer_;
    std::int32_t tag_ = 0;
};

} // namespace koropon::window
