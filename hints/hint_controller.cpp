#include "hints/hint_controller.h"

#include "controls/error_box.h" // dispatch: everything here runs inside Qt's event dispatch

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QToolTip>
#include <QWindow>

#include <exception>

namespace koropon::hints {
namespace {

class SystemHintEnvironment : public QObject, public HintEnvironment {
public:
    SystemHintEnvironment() { sinceStart_.start(); }
    ~SystemHintEnvironment() override { stopHintTimer(); }

    qint64 nowMs() const override { return sinceStart_.elapsed(); }

    bool startHintTimer(int ms, std::function<void()> onTimeout) override
    {
        stopHintTimer();
        timerId_ = startTimer(ms, Qt::PreciseTimer);
        if (timerId_ == 0)
            return false;
        onTimeout_ = std::move(onTimeout);
        return true;
    }

    void stopHintTimer() override
    {
        if (timerId_ != 0)
            killTimer(timerId_);
        timerId_ = 0;
        onTimeout_ = nullptr;
    }

    bool isApplicationActive() const override
    {
        return QGuiApplication::applicationState() == Qt::ApplicationActive
            || QApplication::activeWindow() != nullptr;
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != timerId_)
            return QObject::timerEvent(event);
        auto onTimeout = std::move(onTimeout_);
        stopHintTimer();
        if (onTimeout)
            controls::dispatch(onTimeout);
    }

private:
    QElapsedTimer sinceStart_;
    int timerId_ = 0;
    std::function<void()> onTimeout_;
};

QRect screenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

bool isInside(const QWidget* w, const QWidget* window) { return window && (w == window || window->isAncestorOf(w)); }

} // namespace

std::unique_ptr<HintEnvironment> systemHintEnvironment() { return std::make_unique<SystemHintEnvironment>(); }

HintController::HintController(std::unique_ptr<HintEnvironment> environment, QObject* parent)
    : QObject(parent), environment_(environment ? std::move(environment) : systemHintEnvironment())
{
    setHintWindowClass<HintWindow>();
    window_ = createHintWindow();
    QCoreApplication::instance()->installEventFilter(this);
    // The loop runs empty several times a second while the program idles;
    // that is when a pointer that left all windows unseen is noticed.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { controls::dispatch([this] { checkPointerLeft(); }); });
}

HintController::~HintController()
{
    environment_->stopHintTimer();
}

HintController& HintController::instance()
{
    static QPointer<HintController> instance;
    Q_ASSERT(QCoreApplication::instance());
    if (!instance) {
        instance = new HintController({}, QCoreApplication::instance());
        // The hint window must be gone before the application object tears
        // down its widget machinery; the application's children go too late.
        qAddPostRoutine([] { delete instance.data(); });
    }
    return *instance;
}

void HintController::setShowHint(bool on)
{
    if (on == showHint_)
        return;
    if (on) {
        window_ = createHintWindow();
    } else {
        cancelHint();
        window_.reset();
    }
    showHint_ = on;
}

HintState HintController::state() const
{
    if (!hintControl_)
        return HintState::Idle;
    if (timerUse_ == TimerUse::Show)
        return HintState::Waiting;
    if (window_ && window_->isVisible())
        return HintState::Showing;
    return HintState::Expired;
}

void HintController::cancelHint()
{
    // A control that was destroyed leaves a null pointer but maybe a shown
    // window or a running timer, so everything is reset unconditionally.
    if (window_)
        window_->hide();
    hintControl_ = nullptr;
    hintActive_ = false;
    environment_->stopHintTimer();
    timerUse_ = TimerUse::None;
}

void HintController::settingsChanged()
{
    const bool wasOn = showHint_;
    setShowHint(false);
    setShowHint(wasOn);
}

QWidget* HintController::hintControlOf(QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
    }
    return nullptr;
}

QString HintController::hintTextOf(const QWidget* control)
{
    return control->toolTip().section(QLatin1Char('|'), 0, 0);
}

bool HintController::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = false;
    controls::dispatch([&] { taken = filterEvent(watched, *event); });
    return taken;
}

bool HintController::filterEvent(QObject* watched, QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        // The window sees each move once; its widgets may see it again on
        // the way up to their parents.
        if (watched->isWindowType())
            mouseMoved(static_cast<QMouseEvent&>(event).globalPosition().toPoint());
        break;
    case QEvent::Enter:
        // Qt drops a move to the pixel it saw last, so a pointer that comes
        // back to it, or a window that appears under a still pointer, shows
        // itself by the window's enter event alone.
        if (watched->isWindowType())
            mouseMoved(static_cast<QEnterEvent&>(event).globalPosition().toPoint());
        break;
    case QEvent::Leave:
        // The pointer has left a window of the program (the hint takes no
        // pointer, so it is never the hint's). On Wayland nothing tells the
        // program where the pointer went: the position Qt saw last stays
        // inside the window, and the idle check would find the pointer still
        // on its button. Like a move over no control of the program, it ends
        // the hint, and coming back waits again.
        if (watched->isWindowType() && !(window_ && watched == window_->windowHandle()))
            cancelHint();
        break;
    case QEvent::ApplicationFontChange:
    case QEvent::ThemeChange:
        queueSettingsChange();
        break;
    case QEvent::FontChange:
        if (watched == QCoreApplication::instance())
            queueSettingsChange();
        break;
    case QEvent::ToolTip:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && hintControlOf(widget))
            return true;
        break;
    default:
        if (HintWindow::endsHint(event))
            cancelHint();
        break;
    }
    return false;
}

void HintController::mouseMoved(QPoint global)
{
    pointer_ = global;
    QWidget* control = hintControlOf(widgetAt(global));
    if (!control) {
        cancelHint();
        return;
    }
    // A hint that is up stays put while the pointer moves over its control.
    if (control == hintControl_ && hintControlRect_.contains(global))
        return;
    // While a hint is active, the next control's hint shows at once.
    if (hintActive_) {
        hintControl_ = control;
        showHintAt(global);
        return;
    }
    cancelHint();
    hintControl_ = control;
    startHintTimer(kHintPause, TimerUse::Show);
}

void HintController::showHintAt(QPoint pointer)
{
    hintActive_ = false;
    QWidget* under = widgetAt(pointer);
    if (!showHint_ || !hintControl_ || !environment_->isApplicationActive() || hintControlOf(under) != hintControl_) {
        cancelHint();
        return;
    }
    const QString text = hintTextOf(hintControl_);
    if (text.isEmpty()) {
        cancelHint();
        return;
    }
    hintActive_ = true;
    if (!window_ || !isInstalledClass_(*window_))
        window_ = createHintWindow();

    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect rect = window_->boundingRect(screen ? screen->geometry().width() : 800, text);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    const int margin = cursorMarginOf(cursor ? *cursor : under->cursor());
    rect.moveTopLeft(pointer + QPoint(0, margin));

    hintControlRect_ = screenRectOf(hintControl_);
    window_->setColor(QToolTip::palette().color(QPalette::ToolTipBase));
    window_->showText(rect, text);
    startHintTimer(kHintHidePause, TimerUse::Hide);
}

void HintController::startHintTimer(int ms, TimerUse use)
{
    if (!environment_->startHintTimer(ms, [this, use] { timerFired(use); })) {
        cancelHint();
        return;
    }
    timerUse_ = use;
}

void HintController::timerFired(TimerUse use)
{
    timerUse_ = TimerUse::None;
    if (use == TimerUse::Show) {
        // Where the pointer was last seen by the program's windows: on
        // Wayland QCursor::pos() follows only the pointer's moves, so after
        // it left and came back it still tells of before the leave.
        showHintAt(pointer_);
    } else if (window_) {
        // The control and the active flag stay: the hint does not come back
        // on this control, and the next control shows its hint at once.
        window_->hide();
    }
}

void HintController::checkPointerLeft()
{
    if (!showHint_ || state() == HintState::Idle)
        return;
    if (!widgetAt(QCursor::pos()))
        cancelHint();
}

void HintController::queueSettingsChange()
{
    // A change reaches every window and widget; one re-creation is enough.
    if (settingsChangeQueued_)
        return;
    settingsChangeQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        settingsChangeQueued_ = false;
        controls::dispatch([this] { settingsChanged(); });
    }, Qt::QueuedConnection);
}

std::unique_ptr<HintWindow> HintController::createHintWindow()
{
    std::unique_ptr<HintWindow> window(createWindow_());
    window->setClock([env = environment_.get()] { return env->nowMs(); });
    window->setColor(QToolTip::palette().color(QPalette::ToolTipBase));
    return window;
}

QWidget* HintController::widgetAt(QPoint global) const
{
    QWidget* w = QApplication::widgetAt(global);
    if (!isInside(w, window_.get()))
        return w;
    // The hint window lets the pointer through to whatever lies beneath it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window_.get() || !top->isVisible() || !top->frameGeometry().contains(global))
            continue;
        QWidget* child = top->childAt(top->mapFromGlobal(global));
        return child ? child : top;
    }
    return nullptr;
}

} // namespace koropon::hints
