// A top-level widget's QWindow: it comes with the native window, at the first
// showing, and a new one replaces it whenever the native window is
// recreated. Whatever listens to the QWindow's own signals has to follow it.
#pragma once

#include <functional>

class QObject;
class QWidget;
class QWindow;

namespace koropon::desktop {

// Calls `attach` with `window`'s QWindow at once if it has one, and with each
// new one it gets later, until `owner` is destroyed. A QWindow that is
// replaced is deleted, and what was connected to it goes with it.
void followWindowHandle(QWidget* window, QObject* owner, std::function<void(QWindow*)> attach);

} // namespace koropon::desktop
