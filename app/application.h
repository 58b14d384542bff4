// The application: the title the desktop shows for the program, the names
// the desktop links its window to the menu entry by, Qt's Japanese texts, and
// the last net for exceptions that reach the event loop.
#pragma once

#include <QApplication>
#include <QString>

namespace koropon::app {

// The executable's file name without its directory, cut at its first "."
// and lower-cased from the second character on: "C:/x/DRILL.EXE" -> "Drill".
QString applicationTitle(const QString& executablePath);

// Puts Qt's own texts (an answer cell's context menu, the error box's
// button) into Japanese like the rest of the window, whatever the user's
// locale, from Qt's installed translation. False if it is not installed; the
// texts then stay in English.
bool installQtTranslation();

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

class Application : public QApplication {
    Q_OBJECT

public:
    // Sets the error box's title from argv[0], names the program to the desktop (the
    // desktop file name, which Wayland takes as the app id, and the X11
    // window class), makes the character type UTF-8 and installs Qt's
    // Japanese texts.
    Application(int& argc, char** argv);

    // The last net: an exception escaping an event's delivery is reported,
    // and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace koropon::app
