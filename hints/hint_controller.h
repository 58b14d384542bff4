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

namespace koropon::hints {

// The clock, the one hint timer and the question whether the program is the
// active one. The program uses the system's; tests supply one whose time
// they move by hand.
class HintEnvironment {
public:
    virtual ~HintEnvironment() = default;
    virtual qint64 nowMs() const = 0;
    // Arms the single-shot hint timer, replacing a pending one. False when
    // the system gives no timer; `onTimeout` is then never called.
    virtual bool startHintTimer(int ms, std::function<void()> onTimeout) = 0;
    virtual void stopHintTimer() = 0;
    virtual bool isApplicationActive() const = 0;
};

std::unique_ptr<HintEnvironment> systemHintEnvironment();

enum class HintState { Idle, Waiting, Showing, Expired };

// A control offers a hint as its tool tip; only the part before a "|" is
// shown, and the whole text is what a screen reader reads as the control's
// description. The controller takes every QEvent::ToolTip of a control with
// a hint, so that Qt's own small tool tip never shows beside the enlarged
// one. When the hint shows is the controller's own rule: the design's
// pauses, on the environment's clock, from the pointer's moves and its
// arrival in a window; Qt's tool-tip event comes from a timer that only a
// move restarts, only in the active window, and after the style's delay.
class HintController : public QObject {
public:
    static constexpr int kHintPause = 500;        // first-show delay
    static constexpr int kHintHidePause = 2500;   // display time

    // Filters every event of the application from now on. Hints start on,
    // with a HintWindow.
    explicit HintController(std::unique_ptr<HintEnvironment> environment = {}, QObject* parent = nullptr);
    ~HintController() override;

    // The controller of the running application, owned by it.
    static HintController& instance();

    // Takes effect when the hint window is next created: when hints are
    // switched on, after a settings change, or before a hint is shown by a
    // window of another class.
    template<class T>
    void setHintWindowClass()
    {
        static_assert(std::is_base_of_v<HintWindow, T>);
        createWindow_ = [] { return new T; };
        isInstalledClass_ = [](const HintWindow& w) { return typeid(w) == typeid(T); };
    }

    // Off destroys the hint window, on creates one of the installed class.
    void setShowHint(bool on);
    bool showHint() const { return showHint_; }
    HintWindow* hintWindow() const { return window_.get(); }

    HintState state() const;
    QWidget* hintControl() const { return hintControl_; }

    // Ends a shown or pending hint; does nothing when there is none.
    void cancelHint();
    // Re-creates the hint window so that it reads the system font again.
    void settingsChanged();

    // The first control from `w` up through its parents that has a tool
    // tip, or null.
    static QWidget* hintControlOf(QWidget* w);
    static QString hintTextOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TimerUse { None, Show, Hide };

    // True when the event is taken: a tool tip that the hint replaces.
    bool filterEvent(QObject* watched, QEvent& event);
    void mouseMoved(QPoint global);
    void showHintAt(QPoint pointer);
    void startHintTimer(int ms, TimerUse use);
    void timerFired(TimerUse use);
    void queueSettingsChange();
    void checkPointerLeft();
    std::unique_ptr<HintWindow> createHintWindow();
    // The program's widget under `global`, looking through the hint window.
    QWidget* widgetAt(QPoint global) const;

    std::unique_ptr<HintEnvironment> environment_;
    std::function<HintWindow*()> createWindow_;
    std::function<bool(const HintWindow&)> isInstalledClass_;
    std::unique_ptr<HintWindow> window_;
    bool showHint_ = true;
    QPointer<QWidget> hintControl_;
    bool hintActive_ = false;
    QPoint pointer_;         // where a window of the program last saw the pointer
    QRect hintControlRect_;  // screen rectangle of the control whose hint was shown last
    TimerUse timerUse_ = TimerUse::None;
    bool settingsChangeQueued_ = false;
};

} // namespace koropon::hints
