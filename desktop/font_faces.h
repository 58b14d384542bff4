// The installed font families that draw the window's two Gothic faces, the
// fixed-pitch and the proportional one, which differ by platform
// (font_faces_linux.cpp, font_faces_windows.cpp).
#pragma once

#include <QString>

namespace koropon::desktop {

// The family to ask Qt for to draw the fixed-pitch Gothic face, or the
// proportional one. Call once the application exists.
QString gothicFamily(bool proportional);

} // namespace koropon::desktop
