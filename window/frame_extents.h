// The frame a window manager puts around a top-level window, learnt before
// the window is mapped, so that the window can be placed by its outer size
// from the start instead of moved once the frame is on the screen.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace koropon::window {

// The frame edges around `window` in its logical pixels. Zero margins when
// no window manager runs (the window is its own outer window); nothing when
// the window manager's frame cannot be learnt before mapping: another
// platform than X11, a window manager that does not answer the request for
// frame extents, or none that says which one runs. `window` must have its
// native window and not be mapped yet.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window);

} // namespace koropon::window
