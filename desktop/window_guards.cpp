#include "desktop/window_guards.h"

#include "desktop/window_handle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace koropon::desktop {
namespace {

constexpr Qt::WindowStates kAwayStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
// How long after a minimise request the loss of activation is taken for the
// compositor's answer to it: it comes within a frame or two.
constexpr qint64 kMinimiseAnswerMs = 1000;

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
    followWindowHandle(window, this, [this](QWindow* handle) { watchHandle(handle); });
}

bool NormalStateKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            restoreLater();
            break;
        case QEvent::WindowDeactivate:
            if (minimiseAsked_.isValid() && minimiseAsked_.elapsed() < kMinimiseAnswerMs) {
                minimiseAsked_.invalidate();
                remapPending_ = true;
                restoreLater();
            }
            break;
        default:
            break;
        }
    }
    return false;
}

void NormalStateKeeper::watchHandle(QWindow* handle)
{
    // Qt's own title bar on Wayland asks the window for the minimised state
    // directly, which the widget never hears of: the protocol reports no
    // minimised state back.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized && QGuiApplication::platformName() == QLatin1String("wayland")) {
            // The protocol never says whether the compositor did minimise the
            // window (sway ignores the request, mutter hides the window). One
            // that did takes the window's activation away at once, which is
            // what is waited for.
            minimiseAsked_.start();
        }
        restoreLater();
    });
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
    if (remapPending_) {
        // Wayland has no request that brings a minimised window back, and an
        // activation request from the program does not either (tried on
        // mutter): the window is shown anew instead, as a new window of the
        // same size, which the compositor places.
        remapPending_ = false;
        window_->hide();
        window_->show();
        return;
    }
    QWindow* handle = window_->windowHandle();
    const Qt::WindowStates states = window_->windowState() | (handle ? handle->windowStates() : Qt::WindowNoState);
    if (!(states & kAwayStates))
        return;
    window_->setWindowState(window_->windowState() & ~kAwayStates);
    if (handle)
        handle->setWindowStates(handle->windowStates() & ~kAwayStates);
    // A minimised X11 window comes back by being activated.
    if (states & Qt::WindowMinimized)
        window_->activateWindow();
}

} // namespace koropon::desktop
