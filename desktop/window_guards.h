// Three rules the window keeps whatever the compositor or window manager
// does to it after it is mapped: it is painted whole, its buffers are made at
// its screen's scale, and it stays the same size in the same place.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMargins>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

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

// Keeps the window in its normal state. A title bar that Qt draws itself on
// Wayland has minimise and maximise buttons whatever the window's flags say,
// and the compositor may send a maximised or full-screen state as well; the
// fixed-size window would then be moved to a corner, or hidden with no
// taskbar to bring it back from. Each such state is undone as soon as it is
// reported; a minimised window is activated again, or on Wayland, where
// nothing brings a minimised window back, shown anew.
class NormalStateKeeper : public QObject {
public:
    explicit NormalStateKeeper(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHandle(QWindow* handle);
    void restoreLater();
    void restore();

    QWidget* window_;
    bool pending_ = false;
    bool remapPending_ = false;
    QElapsedTimer minimiseAsked_;  // running from a minimise request on Wayland
};

} // namespace koropon::desktop
