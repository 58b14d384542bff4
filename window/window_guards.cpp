#include "window/window_guards.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace koropon::window {
namespace {

constexpr Qt::WindowStates kAwayStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

WholeRepaintOnNewFrame::WholeRepaintOnNewFrame(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool WholeRepaintOnNewFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::UpdateRequest) {
        if (const QWindow* handle = window_->windowHandle()) {
            const QMargins margins = handle->frameMargins();
            if (margins != margins_) {
                margins_ = margins;
                // Every widget, each on its own: an update of the window
                // alone leaves out the opaque children it takes to cover
                // themselves. Marked before Qt paints for this request, so
                // the new buffer is filled in the same frame.
                window_->update();
                for (QWidget* child : window_->findChildren<QWidget*>())
                    child->update();
            }
        }
    }
    return false;
}

NormalStateKeeper::NormalStateKeeper(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool NormalStateKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WinIdChange:
            watchHandle();
            break;
        case QEvent::WindowStateChange:
            restoreLater();
            break;
        default:
            break;
        }
    }
    return false;
}

void NormalStateKeeper::watchHandle()
{
    QWindow* handle = window_->windowHandle();
    if (!handle || handle == watched_)
        return;
    watched_ = handle;
    // Qt's own title bar on Wayland asks the window for the minimised state
    // directly, which the widget never hears of: the protocol reports no
    // minimised state back.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState) { restoreLater(); });
}

void NormalStateKeeper::restoreLater()
{
    // Undone after the event that reported the state has been handled, not
    // from inside the platform's handling of it.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] { restore(); }, Qt::QueuedConnection);
}

void NormalStateKeeper::restore()
{
    pending_ = false;
    QWindow* handle = window_->windowHandle();
    const Qt::WindowStates states = window_->windowState() | (handle ? handle->windowStates() : Qt::WindowNoState);
    if (!(states & kAwayStates))
        return;
    window_->setWindowState(window_->windowState() & ~kAwayStates);
    if (handle)
        handle->setWindowStates(handle->windowStates() & ~kAwayStates);
    // A minimised window comes back only by being activated (on Wayland an
    // activation request, which the compositor honours for the window that
    // just had the user's click).
    if (states & Qt::WindowMinimized)
        window_->activateWindow();
}

} // namespace koropon::window
