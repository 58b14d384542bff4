// What the desktop session asks of the program before its application
// exists, which differs by platform (session_linux.cpp, session_windows.cpp).
#pragma once

namespace koropon::desktop {

// Whether the program has a display to open its window on; on Linux a
// display (X11 or Wayland) or a Qt platform must be named in the environment.
bool hasDisplay();

// Makes the C library's character type UTF-8 when the user's locale has
// another (LANG=C, a legacy code page). Qt reads and writes every local 8-bit
// text as UTF-8 whatever the locale, but hands the window title to Xlib,
// which converts it into the X11 title property WM_NAME by the C library's
// character type: in the C locale it takes the UTF-8 bytes for Latin-1 and
// the old title shows garbled. True if the character type is UTF-8 after.
bool useUtf8CharacterType();

// Keeps GTK's accessibility bridge from putting the program on the
// accessibility bus: sets NO_AT_BRIDGE=1 unless the user has set it (to
// anything). Call before the application exists and before any other thread
// runs, since it changes the environment.
//
// Under Qt's GTK platform theme (on GNOME with the theme's package, which apt
// recommends with Qt) GTK is started inside the program to read the desktop's
// settings, and GTK starts its own bridge. That bridge registers the process
// a second time, beside Qt's, under the same name and process id but with no
// window: a screen reader lists the program twice, and one that looks the
// program up by its process finds the empty one. The program shows no GTK
// window, so GTK's bridge would never have anything to say.
void keepGtkAccessibilityBridgeOut();

} // namespace koropon::desktop
