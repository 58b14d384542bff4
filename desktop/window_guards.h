// Two rules the window keeps whatever the compositor or window manager does
// to it after it is mapped: it is painted whole, and it stays the same size in
// the same place (unless it was started maximised, or the user minimises it).
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QSize>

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

// Keeps the window at the size and place it was first shown in. A maximised
// or full-screen state the desktop gives the window after it was shown
// normal (Qt's own Wayland title bar offers maximise whatever the window's
// flags say; a compositor may send full screen) is undone as soon as it is
// reported: the fixed-size window would be moved to a corner. A window that
// is maximised or made full screen before or as it first shows (a kiosk
// compositor gives its one window the whole screen, a window-manager rule,
// a launcher's "start maximised") is shown so: its size is freed, the panel
// fills the larger client area and every control keeps its place (under an
// X11 window manager; on Wayland Qt 6.4 keeps the size it cut, see grow());
// once it is back to normal, its size is fixed again and later requests are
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
