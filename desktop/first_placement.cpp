#include "desktop/first_placement.h"

#include "desktop/x11_window_manager.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace koropon::desktop {

FirstPlacement::FirstPlacement(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool FirstPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Show) {
        window_->removeEventFilter(this);
        centre();
        // A window manager gives a new window the keyboard; without one, the
        // window takes it, once its mapping has been asked for, which is
        // after this event.
        QMetaObject::invokeMethod(this, [this] { focusWithoutWindowManager(*window_); }, Qt::QueuedConnection);
    }
    return false;
}

void FirstPlacement::centre()
{
    const QRect desktop = window_->screen() ? window_->screen()->virtualGeometry() : QRect();
    std::optional<QMargins> frame = frameExtentsBeforeMapping(*window_);
    if (!frame) {
        // Whatever the toolkit knows of the frame: nothing on a first showing.
        const QRect inner = window_->geometry(), outer = window_->frameGeometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize outer = window_->size().grownBy(*frame);
    const QPoint outerTopLeft(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                              desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
    window_->setGeometry(QRect(outerTopLeft + QPoint(frame->left(), frame->top()), window_->size()));
}

} // namespace koropon::desktop
