#include "desktop/window_guards.h"

#include "desktop/window_handle.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace koropon::desktop {
namespace {

// The states that change the window's size and place; a minimise does not.
constexpr Qt::WindowStates kLargeStates = Qt::WindowMaximized | Qt::WindowFullScreen;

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

NativeScaleKeeper::NativeScaleKeeper(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    followWindowHandle(window, this, [this](QWindow* handle) {
        connect(handle, &QWindow::screenChanged, this, &NativeScaleKeeper::watchScreen);
        watchScreen(handle->screen());
    });
}

bool NativeScaleKeeper::eventFilter(QObject* watched, QEvent* event)
{
    // A new scale at the same logical size of the output changes nothing
    // the screen signals: it is found before the next paint, which is
    // painted as it is; the next comes from the new native window.
    if (watched == window_ && event->type() == QEvent::UpdateRequest && stale())
        remakeLater();
    return false;
}

void NativeScaleKeeper::watchScreen(QScreen* screen)
{
    for (const QMetaObject::Connection& c : std::as_const(screenSignals_))
        disconnect(c);
    screenSignals_.clear();
    if (screen == nullptr)
        return;
    auto check = [this] {
        if (stale())
            remakeLater();
    };
    screenSignals_ << connect(screen, &QScreen::geometryChanged, this, check)
                   << connect(screen, &QScreen::physicalDotsPerInchChanged, this, check)
                   << connect(screen, &QScreen::logicalDotsPerInchChanged, this, check);
    check();
}

bool NativeScaleKeeper::stale() const
{
    const QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle->handle() == nullptr || handle->screen() == nullptr || !window_->isVisible())
        return false;
    const qreal wanted = handle->screen()->devicePixelRatio();
    if (handle->devicePixelRatio() == wanted)
        return false;
    return !(remadeFor_ == handle->screen() && remadeAt_ == wanted);
}

void NativeScaleKeeper::remakeLater()
{
    // Not from inside the signal or event that told of the change.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] { remake(); }, Qt::QueuedConnection);
}

void NativeScaleKeeper::remake()
{
    pending_ = false;
    if (!stale())
        return;
    QWindow* handle = window_->windowHandle();
    remadeFor_ = handle->screen();
    remadeAt_ = remadeFor_->devicePixelRatio();
    // The QWindow stays, with what is connected to it; only its platform
    // window goes, and showing the widget again makes a new one.
    window_->hide();
    handle->destroy();
    window_->show();
}

NormalStateKeeper::NormalStateKeeper(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    followWindowHandle(window, this, [this](QWindow* handle) { watchHandle(handle); });
}

bool NormalStateKeeper::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* handle = window_->windowHandle();
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        restoreLater();
    } else if (handle && watched == handle && event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        // The desktop's own doing, not a request from inside the program
        // (Qt's title bar, a shortcut), which only changes the native
        // window's state.
        if (handle->windowStates() & kLargeStates)
            desktopGaveLarge_ = true;
        restoreLater();
    } else if (event->type() == QEvent::Expose && !exposed_.isValid() && window_->windowHandle()
             && watched == window_->windowHandle() && window_->windowHandle()->isExposed())
        exposed_.start();
    return false;
}

void NormalStateKeeper::watchHandle(QWindow* handle)
{
    // Qt's own title bar on Wayland asks the native window for a state
    // directly, which the widget never hears of.
    handle->installEventFilter(this);
    connect(handle, &QWindow::windowStateChanged, this, [this] { restoreLater(); });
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

bool NormalStateKeeper::firstShowing() const
{
    return !exposed_.isValid() || exposed_.elapsed() < kFirstShowingMs;
}

void NormalStateKeeper::restore()
{
    pending_ = false;
    QWindow* handle = window_->windowHandle();
    const Qt::WindowStates states = window_->windowState() | (handle ? handle->windowStates() : Qt::WindowNoState);
    if (grown_) {
        // Back to normal by the user's wish; during the first showing it is
        // the growing's own round (below).
        if (!(states & kLargeStates) && !firstShowing())
            fixSize();
        return;
    }
    const bool fromTheDesktop = std::exchange(desktopGaveLarge_, false);
    if (!(states & kLargeStates))
        return;
    if (fromTheDesktop && firstShowing() && !asked_) {
        grow(states & kLargeStates);
        return;
    }
    // Asked for from inside the program: refused, and the desktop's answer
    // to it, which may come in the first showing too, with it.
    if (!fromTheDesktop)
        asked_ = true;
    window_->setWindowState(window_->windowState() & ~kLargeStates);
    if (handle)
        handle->setWindowStates(handle->windowStates() & ~kLargeStates);
}

void NormalStateKeeper::grow(Qt::WindowStates states)
{
    grown_ = true;
    fixedSize_ = window_->minimumSize();
    // The design's size stays the least; the desktop gives the rest.
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The size that came with the state was cut to the fixed size, and Qt
    // keeps the size it cut until the desktop sends one again. An X11
    // window manager sends the full size once the state is asked for again;
    // Qt passes on only a change of state, so the round goes through the
    // normal state. On Wayland the request to leave the maximised state is
    // the one that reaches the compositor (Qt 6.4 asks only for what differs
    // from the last state it applied); cage, which keeps its one window
    // maximised, answers it with the whole output again, which Qt applies
    // now that the size is free. (A compositor that grants the request
    // would leave the window normal: none the tests run does so yet.)
    QWindow* handle = window_->windowHandle();
    if (!handle)
        return;
    handle->setWindowStates(Qt::WindowNoState);
    handle->setWindowStates(states);
}

void NormalStateKeeper::fixSize()
{
    grown_ = false;
    if (fixedSize_.isValid())
        window_->setFixedSize(fixedSize_);
}

} // namespace koropon::desktop
