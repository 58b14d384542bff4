// Tracks which control of a top-level window is its current one: the control that
// has the focus, or would have it, were the window active.
//
// Qt sends focus-in and focus-out events only while the window is active in
// the window manager's sense. Without a window manager, or after it has
// died, a focus move inside the window raises neither, and anything built on
// them stops following the focus. The window's own record of its focus
// child is kept whether or not it is active, and its QWindow reports every
// change of it; this follows that record. Activation itself (another window
// in front, a popup menu, the error box) leaves the record as it is, so it
// neither leaves nor enters a control.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace koropon::desktop {

class CurrentControlTracker : public QObject {
    Q_OBJECT

public:
    // Follows `window`'s focus from its first showing on, or at once when it
    // has been shown before.
    explicit CurrentControlTracker(QWidget* window);

    // Null while no control inside the window has the focus.
    QWidget* widget() const { return current_; }

signals:
    // The focus has moved from `previous` to `current` (either may be null).
    // Emitted before the two controls get their focus events, if they get
    // them at all.
    void changed(QWidget* previous, QWidget* current);

private:
    void focusObjectChanged(QObject* object);

    QWidget* window_;
    QPointer<QWidget> current_;
};

} // namespace koropon::desktop
