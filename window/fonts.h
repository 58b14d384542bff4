// The window's two Gothic faces, and the installed faces that stand in for
// them.
#pragma once

#include "window/window_definition.h"

#include <QFont>

namespace koropon::window {

// Names the application font by the installed family it resolves to. Call
// once the application exists and before the first window is built.
void pinApplicationFont();

// A font of the given face with a character height of `px` pixels.
QFont makeFont(Face face, int px, bool bold = false);

} // namespace koropon::window
