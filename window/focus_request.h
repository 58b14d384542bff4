// The deferred "move the focus on" request that Enter in an answer cell
// makes. It is posted, so the focus moves only after the key event that asked
// for it has finished, and it is served before any later key is delivered,
// so a digit typed right after Enter lands in the next cell.
#pragma once

#include "window/direction.h"

#include <QEvent>
#include <QObject>

namespace koropon::window {

class NextControlEvent : public QEvent {
public:
    explicit NextControlEvent(Direction direction) : QEvent(eventType()), direction_(direction) {}
    Direction direction() const { return direction_; }
    static QEvent::Type eventType();

private:
    Direction direction_;
};

// Posts a request to `window` to move its focus to the next control in tab
// order, or the previous one.
void postNextControl(QObject* window, Direction direction);

// Installed on the application: before a key event reaches a top-level
// window (which then picks the focused widget as its receiver), serves the
// requests that `window` still has queued. Qt alone would deliver keys that
// arrived together ahead of a posted event.
class PendingFocusFlusher : public QObject {
public:
    explicit PendingFocusFlusher(QObject* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* window_;
};

} // namespace koropon::window
