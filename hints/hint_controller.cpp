#include "hints/hint_controller.h"

#include "controls/error_box.h" // Dispatch: everything here runs inside Qt's event dispatch

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QToolTip>

#include <exception>

namespace ui {
namespace {

class TSystemHintEnvironment : public QObject, public THintEnvironment {
public:
    TSystemHintEnvironment() { sinceStart_.start(); }
    ~TSystemHintEnvironment() override { StopTimer(); }

    qint64 NowMs() const override { return sinceStart_.elapsed(); }

    bool StartTimer(int ms, std::function<void()> onTimeout) override
    {
        StopTimer();
        timerId_ = startTimer(ms, Qt::PreciseTimer);
        if (timerId_ == 0)
            return false;
        onTimeout_ = std::move(onTimeout);
        return true;
    }

    void StopTimer() override
    {
        if (timerId_ != 0)
            killTimer(timerId_);
        timerId_ = 0;
        onTimeout_ = nullptr;
    }

    bool IsApplicationActive() const override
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
        StopTimer();
        if (onTimeout)
            Dispatch(onTimeout);
    }

private:
    QElapsedTimer sinceStart_;
    int timerId_ = 0;
    std::function<void()> onTimeout_;
};

QRect ScreenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

bool IsInside(const QWidget* w, const QWidget* window) { return window && (w == window || window->isAncestorOf(w)); }

} // namespace

std::unique_ptr<THintEnvironment> SystemHintEnvironment() { return std::make_unique<TSystemHintEnvironment>(); }

THintController::THintController(std::unique_ptr<THintEnvironment> environment, QObject* parent)
    : QObject(parent), environment_(environment ? std::move(environment) : SystemHintEnvironment())
{
    SetHintWindowClass<THintWindow>();
    window_ = CreateHintWindow();
    QCoreApplication::instance()->installEventFilter(this);
    // The loop runs empty several times a second while the program idles;
    // that is when a pointer that left all windows unseen is noticed.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { Dispatch([this] { CheckPointerLeft(); }); });
}

THintController::~THintController()
{
    environment_->StopTimer();
}

THintController& THintController::Instance()
{
    static QPointer<THintController> instance;
    Q_ASSERT(QCoreApplication::instance());
    if (!instance) {
        instance = new THintController({}, QCoreApplication::instance());
        // The hint window must be gone before the application object tears
        // down its widget machinery; the application's children go too late.
        qAddPostRoutine([] { delete instance.data(); });
    }
    return *instance;
}

void THintController::SetShowHint(bool on)
{
    if (on == showHint_)
        return;
    if (on) {
        window_ = CreateHintWindow();
    } else {
        CancelHint();
        window_.reset();
    }
    showHint_ = on;
}

THintState THintController::State() const
{
    if (!hintControl_)
        return THintState::Idle;
    if (timerUse_ == TimerUse::Show)
        return THintState::Waiting;
    if (window_ && window_->isVisible())
        return THintState::Showing;
    return THintState::Expired;
}

void THintController::CancelHint()
{
    // A control that was destroyed leaves a null pointer but maybe a shown
    // window or a running timer, so everything is reset unconditionally.
    if (window_)
        window_->hide();
    hintControl_ = nullptr;
    hintActive_ = false;
    environment_->StopTimer();
    timerUse_ = TimerUse::None;
}

void THintController::SettingsChanged()
{
    const bool wasOn = showHint_;
    SetShowHint(false);
    SetShowHint(wasOn);
}

QWidget* THintController::HintControlOf(QWidget* w)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->property("ShowHint").toBool())
            return w;
    }
    return nullptr;
}

QString THintController::HintTextOf(const QWidget* control)
{
    return control->property("Hint").toString().section(QLatin1Char('|'), 0, 0);
}

bool THintController::eventFilter(QObject* watched, QEvent* event)
{
    Dispatch([&] { Filter(watched, *event); });
    return false;
}

void THintController::Filter(QObject* watched, QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
        // The window sees each move once; its widgets may see it again on
        // the way up to their parents.
        if (watched->isWindowType())
            MouseMoved(static_cast<QMouseEvent&>(event).globalPosition().toPoint());
        break;
    case QEvent::ApplicationFontChange:
    case QEvent::ThemeChange:
        QueueSettingsChange();
        break;
    case QEvent::FontChange:
        if (watched == QCoreApplication::instance())
            QueueSettingsChange();
        break;
    default:
        if (THintWindow::IsHintMsg(event))
            CancelHint();
        break;
    }
}

void THintController::MouseMoved(QPoint global)
{
    QWidget* control = HintControlOf(WidgetAt(global));
    if (!control) {
        CancelHint();
        return;
    }
    // A hint that is up stays put while the pointer moves over its control.
    if (control == hintControl_ && hintControlRect_.contains(global))
        return;
    const int delay = hintActive_ ? HintShortPause : HintPause;
    if (hintActive_ && delay == 0) {
        hintControl_ = control;
        ActivateHintAt(global);
        return;
    }
    const bool wasActive = hintActive_;
    CancelHint();
    hintActive_ = wasActive;
    hintControl_ = control;
    StartTimer(delay, TimerUse::Show);
}

void THintController::ActivateHintAt(QPoint pointer)
{
    hintActive_ = false;
    QWidget* under = WidgetAt(pointer);
    if (!showHint_ || !hintControl_ || !environment_->IsApplicationActive() || HintControlOf(under) != hintControl_) {
        CancelHint();
        return;
    }
    const QString text = HintTextOf(hintControl_);
    if (text.isEmpty()) {
        CancelHint();
        return;
    }
    hintActive_ = true;
    if (!window_ || !isInstalledClass_(*window_))
        window_ = CreateHintWindow();

    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect rect = window_->CalcHintRect(screen ? screen->geometry().width() : 800, text);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    const int margin = CursorMarginOf(cursor ? *cursor : under->cursor());
    rect.moveTopLeft(pointer + QPoint(0, margin));

    hintControlRect_ = ScreenRectOf(hintControl_);
    window_->SetColor(QToolTip::palette().color(QPalette::ToolTipBase));
    window_->ActivateHint(rect, text);
    StartTimer(HintHidePause, TimerUse::Hide);
}

void THintController::StartTimer(int ms, TimerUse use)
{
    if (!environment_->StartTimer(ms, [this, use] { TimerFired(use); })) {
        CancelHint();
        return;
    }
    timerUse_ = use;
}

void THintController::TimerFired(TimerUse use)
{
    timerUse_ = TimerUse::None;
    if (use == TimerUse::Show) {
        ActivateHintAt(QCursor::pos());
    } else if (window_) {
        // The control and the active flag stay: the hint does not come back
        // on this control, and the next control shows its hint at once.
        window_->hide();
    }
}

void THintController::CheckPointerLeft()
{
    if (!showHint_ || State() == THintState::Idle)
        return;
    if (!WidgetAt(QCursor::pos()))
        CancelHint();
}

void THintController::QueueSettingsChange()
{
    // A change reaches every window and widget; one re-creation is enough.
    if (settingsChangeQueued_)
        return;
    settingsChangeQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        settingsChangeQueued_ = false;
        Dispatch([this] { SettingsChanged(); });
    }, Qt::QueuedConnection);
}

std::unique_ptr<THintWindow> THintController::CreateHintWindow()
{
    std::unique_ptr<THintWindow> window(createWindow_());
    window->SetClock([env = environment_.get()] { return env->NowMs(); });
    window->SetColor(QToolTip::palette().color(QPalette::ToolTipBase));
    return window;
}

QWidget* THintController::WidgetAt(QPoint global) const
{
    QWidget* w = QApplication::widgetAt(global);
    if (!IsInside(w, window_.get()))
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

} // namespace ui
