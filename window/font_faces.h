// The installed font families that draw the window's two Gothic faces, which
// differ by platform (font_faces_linux.cpp, font_faces_windows.cpp).
#pragma once

#include "window/window_definition.h"

#include <QString>

namespace koropon::window {

// The family to ask Qt for to draw `face`. Call once the application exists.
QString faceFamily(Face face);

} // namespace koropon::window
