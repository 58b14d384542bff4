#include "app/application.h"

#include "app/program_icon.h"
#include "controls/error_box.h"
#include "desktop/session.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace koropon::app {

QString applicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

bool installQtTranslation()
{
    auto* app = QCoreApplication::instance();
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    qWarning("Qt's Japanese translation (qtbase_ja.qm) is not installed; "
             "Qt's own texts stay in English");
    return false;
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    controls::setErrorBoxTitle(applicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
    // The desktop finds the program's menu entry, and so its name and icon,
    // by these. On Wayland the desktop file name is the app id. On X11 Qt
    // writes the executable's name as WM_CLASS's instance and the
    // application name as its class; fixing the class keeps it equal to the
    // entry's StartupWMClass even when the program is started under another
    // name. Both must be set before the first window is created.
    setDesktopFileName(QStringLiteral(KOROPON_APP_ID));
    setApplicationName(QStringLiteral(KOROPON_WM_CLASS));
    // Every window of the program, the error box too, carries the icon: a
    // window manager that does not look the menu entry up by the window
    // class (KWin on X11) shows a window without one as a generic X.
    setWindowIcon(programIcon());
    // QApplication has just set the C library's locale from the environment;
    // every title Qt gives the X server from here on is converted right.
    desktop::useUtf8CharacterType();
    installQtTranslation();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    controls::dispatch([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace koropon::app
