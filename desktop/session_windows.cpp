// On Windows. Windows gives every program started on a
// desktop that desktop, hands window titles over as UTF-16 whatever the
// code page, and runs no GTK inside Qt programs; none of what the Linux half
// does has anything to do here.
#include "desktop/session.h"

namespace koropon::desktop {

bool hasDisplay() { return true; }

bool useUtf8CharacterType() { return true; }

void keepGtkAccessibilityBridgeOut() {}

} // namespace koropon::desktop
