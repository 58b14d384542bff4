#include "desktop/current_control_tracker.h"

#include "desktop/window_handle.h"

#include <QWindow>

namespace koropon::desktop {

CurrentControlTracker::CurrentControlTracker(QWidget* window) : QObject(window), window_(window)
{
    followWindowHandle(window, this, [this](QWindow* handle) {
        connect(handle, &QWindow::focusObjectChanged, this, &CurrentControlTracker::focusObjectChanged);
        // A focus set before the window existed counts from now on.
        focusObjectChanged(window_->focusWidget());
    });
}

void CurrentControlTracker::focusObjectChanged(QObject* object)
{
    // The window reports itself when no control has the focus, and nothing
    // once it is being destroyed, when none of this matters any more.
    if (object == nullptr)
        return;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == window_ || (widget && !window_->isAncestorOf(widget)))
        widget = nullptr;
    if (widget == current_)
        return;
    QWidget* previous = current_;
    current_ = widget;
    emit changed(previous, widget);
}

} // namespace koropon::desktop
