// The application's hint logic: which control's hint shows, when, where and
// for how long, and which hint window class shows it. One application event
// filter drives it all.
#pragma once

#include "hints/hint_window.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace ui {

// The clock, the one hint timer and the question whether the program is the
// active one. The program uses the system's; tests supply one whose time
// they move by hand.
class THintEnvironment {
public:
    virtual ~THintEnvironment() = default;
    virtual qint64 NowMs() const = 0;
    // Arms the single-shot hint timer, replacing a pending one. False when
    // the system gives no timer; `onTimeout` is then never called.
    virtual bool StartTimer(int ms, std::function<void()> onTimeout) = 0;
    virtual void StopTimer() = 0;
    virtual bool IsApplicationActive() const = 0;
};

std::unique_ptr<THintEnvironment> SystemHintEnvironment();

enum class THintState { Idle, Waiting, Showing, Expired };

// Controls offer a hint through two dynamic properties: "ShowHint" (bool)
// and "Hint" (text; only the part before a "|" is shown). QWidget::toolTip
// stays unused, or Qt would show a tooltip of its own as well.
class THintController : public QObject {
public:
    static constexpr int HintPause = 500;        // first-show delay
    static constexpr int HintShortPause = 0;     // re-show delay while a hint is active
    static constexpr int HintHidePause = 2500;   // display time

    // Filters every event of the application from now on. Hints start on,
    // with a THintWindow.
    explicit THintController(std::unique_ptr<THintEnvironment> environment = {}, QObject* parent = nullptr);
    ~THintController() override;

    // The controller of the running application, owned by it.
    static THintController& Instance();

    // Takes effect when the hint window is next created: when hints are
    // switched on, after a settings change, or before a hint is shown by a
    // window of another class.
    template<class T>
    void SetHintWindowClass()
    {
        static_assert(std::is_base_of_v<THintWindow, T>);
        createWindow_ = [] { return new T; };
        isInstalledClass_ = [](const THintWindow& w) { return typeid(w) == typeid(T); };
    }

    // Off destroys the hint window, on creates one of the installed class.
    void SetShowHint(bool on);
    bool ShowHint() const { return showHint_; }
    THintWindow* HintWindow() const { return window_.get(); }

    THintState State() const;
    QWidget* HintControl() const { return hintControl_; }

    // Ends a shown or pending hint; does nothing when there is none.
    void CancelHint();
    // Re-creates the hint window so that it reads the system font again.
    void SettingsChanged();

    // The first control from `w` up through its parents whose "ShowHint" is
    // on, or null.
    static QWidget* HintControlOf(QWidget* w);
    static QString HintTextOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TimerUse { None, Show, Hide };

    void Filter(QObject* watched, QEvent& event);
    void MouseMoved(QPoint global);
    void ActivateHintAt(QPoint pointer);
    void StartTimer(int ms, TimerUse use);
    void TimerFired(TimerUse use);
    void QueueSettingsChange();
    void CheckPointerLeft();
    std::unique_ptr<THintWindow> CreateHintWindow();
    // The program's widget under `global`, looking through the hint window.
    QWidget* WidgetAt(QPoint global) const;

    std::unique_ptr<THintEnvironment> environment_;
    std::function<THintWindow*()> createWindow_;
    std::function<bool(const THintWindow&)> isInstalledClass_;
    std::unique_ptr<THintWindow> window_;
    bool showHint_ = true;
    QPointer<QWidget> hintControl_;
    bool hintActive_ = false;
    QRect hintControlRect_;  // screen rectangle of the control whose hint was shown last
    TimerUse timerUse_ = TimerUse::None;
    bool settingsChangeQueued_ = false;
};

inline THintController& Hints() { return THintController::Instance(); }

} // namespace ui
