// Two rules the window keeps whatever the compositor or window manager does
// to it after it is mapped: it is painted whole, and it stays the same size in
// the same place.
#pragma once

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>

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
