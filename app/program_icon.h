// The program's icon for its windows: what a title bar, a task switcher and
// the error box show, the same emblem as the menu entry's icon
// (packaging/koropon.svg).
#pragma once

#include <QIcon>
#include <QImage>

#include <array>

namespace koropon::app {

// The sizes drawn, in pixels: a title bar's and a panel's (16 to 24), a task
// switcher's (32 to 64), and twice those for a screen at scale 2. On X11 Qt
// hands every one of them to the window manager (_NET_WM_ICON), which picks
// the nearest; drawn at each size rather than scaled, each stays sharp.
inline constexpr std::array kProgramIconSizes{16, 22, 24, 32, 44, 48, 64, 96, 128};

// The emblem drawn at `size` × `size` pixels on a transparent ground.
QImage drawProgramIcon(int size);

// The emblem at every size of kProgramIconSizes.
QIcon programIcon();

} // namespace koropon::app
