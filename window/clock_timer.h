// The clock's periodic trigger as a window timer with an integer tag.
#pragma once

#include "drill/clock.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace ui {

class TTimer : public QObject, public drill::PeriodicTrigger {
public:
    explicit TTimer(QObject* parent, int intervalMs);

    bool Enabled() const override { return timer_.isActive(); }
    void SetEnabled(bool on) override;
    std::int32_t Tag() const override { return tag_; }
    void SetTag(std::int32_t tag) override { tag_ = tag; }
    int Interval() const { return timer_.interval(); }

    std::function<void(QObject* Sender)> OnTimer;

private:
    QTimer timer_;
    std::int32_t tag_ = 0;
};

} // namespace ui
