// What the window needs of an X11 window manager, or does for itself where
// none runs: the frame put around a top-level window, learnt before the
// window is mapped, so that the window can be placed by its outer size from
// the start instead of moved once the frame is on the screen; and the
// keyboard focus when the window shows.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace koropon::desktop {

// The frame edges around `window` in its logical pixels. Zero margins when
// no window manager runs (the window is its own outer window); nothing when
// the window manager's frame cannot be learnt before mapping: another
// platform than X11, a window manager that does not answer the request for
// frame extents, or none that says which one runs. `window` must have its
// native window and not be mapped yet.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window);

// With no window manager running on X11 (none ever, or one that has ended
// and left its properties behind), gives `window`'s native window the
// keyboard focus, as a window manager gives it to a window it maps; true if
// it did. `window` must be mapped, or its mapping requested. Does nothing
// under a window manager and on other platforms.
bool focusWithoutWindowManager(QWidget& window);

} // namespace koropon::desktop
