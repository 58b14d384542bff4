#include "desktop/x11_window_manager.h"

namespace koropon::desktop {

// On Windows the frame is the system's, not a window manager's: Qt learns it
// from Windows as it creates the native window, so the window's frame
// geometry is right before the first showing and there is nothing to ask
// for here.
std::optional<QMargins> frameExtentsBeforeMapping(QWidget&) { return std::nullopt; }

// Windows gives a newly shown window the keyboard itself.
bool focusWithoutWindowManager(QWidget&) { return false; }

} // namespace koropon::desktop
