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

class Application : public QApplication {
    Q_OBJECT

public:
    // Sets the error box's title from argv[0], names the program to the desktop (the
    // desktop file name, which Wayland takes as the app id, and the X11
    // window class), gives its windows the program's icon, makes the
    // character type UTF-8 and installs Qt's Japanese texts.
    Application(int& argc, char** argv);

    // The last net: an exception escaping an event's delivery is reported,
    // and the event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace koropon::app
