#include "desktop/first_placement.h"

#include "desktop/x11_window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace koropon::desktop {

FirstPlacement::FirstPlacement(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool FirstPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        centre();
        // A window manager gives a new window the keyboard; without one, the
        // window takes it, once its mapping has been asked for, which is
        // after this event.
        QMetaObject::invokeMethod(this, [this] { focusWithoutWindowManager(*window_); }, Qt::QueuedConnection);
        if (!waitingForFrame_)
            window_->removeEventFilter(this);
    } else if (waitingForFrame_ && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Move)) {
        centreByLearntFrame();
    }
    return false;
}

QPoint FirstPlacement::centredPosition(const QMargins& frame) const
{
    const QRect desktop = window_->screen() ? window_->screen()->virtualGeometry() : QRect();
    const QSize outer = window_->size().grownBy(frame);
    const QPoint outerTopLeft(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                              desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
    return outerTopLeft + QPoint(frame.left(), frame.top());
}

void FirstPlacement::centre()
{
    std::optional<QMargins> frame = frameExtentsBeforeMapping(*window_);
    // A window manager on X11 that does not answer the request for the frame
    // (KWin 5.27 neither lists nor answers it) writes the frame's extents
    // all the same when it takes the window on, before it shows it: the
    // window is centred again by them then.
    waitingForFrame_ = !frame && QGuiApplication::platformName() == QLatin1String("xcb");
    if (!frame) {
        // Whatever the toolkit knows of the frame: nothing on a first showing.
        const QRect inner = window_->geometry(), outer = window_->frameGeometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    window_->setGeometry(QRect(centredPosition(*frame), window_->size()));
}

void FirstPlacement::centreByLearntFrame()
{
    // Looked at before every frame the window paints and at every move, from
    // the first on: the frame is known once the window manager has taken the
    // window, which it does before it shows it. A window mapped without
    // a frame keeps its place.
    const QWindow* handle = window_->windowHandle();
    if (!waitingForFrame_ || !handle || !handle->isExposed())
        return;
    if (!sinceExposed_.isValid())
        sinceExposed_.start();
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) {
        // The window may be exposed before the toolkit has read the frame
        // the window manager wrote (KWin writes it as it maps the window,
        // and the toolkit reads it again once told of the change): looked
        // for again shortly, for a while. A window that has no frame after
        // that keeps its place.
        if (sinceExposed_.elapsed() >= kFrameWaitMs) {
            stopWaitingForFrame();
        } else if (!lookPending_) {
            lookPending_ = true;
            QTimer::singleShot(kFrameLookMs, this, [this] {
                lookPending_ = false;
                centreByLearntFrame();
            });
        }
        return;
    }
    stopWaitingForFrame();
    // Placed by its client area: move() places the frame's top-left by the
    // frame the widget has learnt, which may still be none when the native
    // window already knows it.
    const QPoint centred = centredPosition(frame);
    if (window_->geometry().topLeft() != centred)
        window_->setGeometry(QRect(centred, window_->size()));
}

void FirstPlacement::stopWaitingForFrame()
{
    waitingForFrame_ = false;
    window_->removeEventFilter(this);
}

} // namespace koropon::desktop
