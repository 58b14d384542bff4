// Three rules the window keeps whatever the compositor or window manager
// does to it after it is mapped: it is painted whole, its buffers are made at
// its screen's scale, and it stays the same size in the same place (unless it
// was started maximised, or the user minimises it).
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>

class QScreen;
class QWidget;
class QWindow;

namespace koropon::desktop {

// Repaints the whole window when its frame margins change. On Wayland a
// decoration that the toolkit draws itself (it comes and goes when the
// compositor switches between its own title bar and the client's) lives in
// the same buffer as the window's content, so each switch brings a new, blank
// buffer, while the widgets see no resize and repaint only what they mark
// dirty themselves: the panel, the tiles, the labels and the logo stayed
// blank. Checked at every update request, which Qt makes for the new frame
// before it paints into the new buffer.
class WholeRepaintOnNewFrame : public QObject {
public:
    explicit WholeRepaintOnNewFrame(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QMargins margins_;
};

// Makes the native window anew when its scale is no longer its screen's.
// Widgets paint at their screen's device pixel ratio, into buffers made at
// the native window's. Qt's Wayland platform (6.4) keeps a window at the
// scale of the output it entered and follows only a move to another output,
// so a new scale of that output parted the two: the bevels, one device pixel
// per line, were drawn for scale 2 into buffers of scale 1 (or the other way
// round) at every repaint after the change, until the window's end. A native
// window made anew is made at its screen's scale; the compositor maps it as
// a new window, with its own choice of title bar. Checked when the window's
// screen changes its geometry or density (a new scale at the same mode brings
// a new logical size), and, for a change that comes without either, before
// every paint.
class NativeScaleKeeper : public QObject {
public:
    explicit NativeScaleKeeper(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen(QScreen* screen);
    bool stale() const;
    void remakeLater();
    void remake();

    QWidget* window_;
    QList<QMetaObject::Connection> screenSignals_;
    bool pending_ = false;
    // The screen and ratio the native window was last made anew for: made
    // once per change, should a platform keep a ratio of its own.
    QPointer<QScreen> remadeFor_;
    qreal remadeAt_ = 0;
};

// Keeps the window at the size and place it was first shown in. A maximised
// or full-screen state the desktop gives the window after it was shown
// normal (Qt's own Wayland title bar offers maximise whatever the window's
// flags say; a compositor may send full screen) is undone as soon as it is
// reported: the fixed-size window would be moved to a corner. A window that
// is maximised or made full screen before or as it first shows (a kiosk
// compositor gives its one window the whole screen, a window-manager rule,
// a launcher's "start maximised") is shown so: its size is freed, the panel
// fills the larger client area and every control keeps its place; once it
// is back to normal, its size is fixed again and later requests are
// undone.
// Only a state the desktop gives counts as given at the start: one that Qt's
// title bar or anything else inside the program asks for is refused always.
// A minimise the user asks for is the user's: the window stays minimised
// until the desktop brings it back (the task bar, Alt+Tab, the overview).
class NormalStateKeeper : public QObject {
public:
    // How long after the window is first exposed a maximised or full-screen
    // state still counts as given at the start: a kiosk compositor answers
    // the first frame within a round trip, a window manager's rule comes
    // with the mapping; nobody maximises a window by hand that fast.
    static constexpr qint64 kFirstShowingMs = 1000;

    explicit NormalStateKeeper(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the window is shown maximised (or full screen) as it started.
    bool startedMaximised() const { return grown_; }

private:
    void watchHandle(QWindow* handle);
    void restoreLater();
    void restore();
    bool firstShowing() const;
    void grow(Qt::WindowStates states);
    void fixSize();

    QWidget* window_;
    QSize fixedSize_;
    bool pending_ = false;
    bool grown_ = false;
    bool desktopGaveLarge_ = false;  // since the last restore()
    bool asked_ = false;             // a large state asked for from inside

    QElapsedTimer exposed_;  // running from the window's first exposure
};

} // namespace koropon::desktop
