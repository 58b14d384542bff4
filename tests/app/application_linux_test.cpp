// What the application does for a Linux desktop: the character type that
// Xlib converts the title by, the names the desktop links the window to its
// menu entry by, and GTK's accessibility bridge kept out.
#include "app/application.h"
#include "tests/app/run_as_program_file.h"
#include "desktop/session.h"

#include <QtTest>

#include <QFile>
#include <QFileInfo>

#include <langinfo.h>

using namespace koropon::app;
using namespace koropon::desktop;

class ApplicationLinuxTest : public QObject {
    Q_OBJECT

private slots:
    // Guards against WM_NAME garbled under LANG=C (this test's locale): Xlib
    // converts the title by the C library's character type, which must be
    // UTF-8 once the application exists.
    void characterTypeIsUtf8UnderTheCLocale()
    {
        QCOMPARE(QByteArray(nl_langinfo(CODESET)), QByteArrayLiteral("UTF-8"));
    }

    // Guards against a window the desktop cannot link to its menu entry: the
    // desktop file name (the Wayland app id) is the built entry's, and the
    // application name (the X11 window class) its StartupWMClass, even for a
    // program file named otherwise (KOROPON.EXE here).
    void desktopNamesAreThoseOfTheBuiltEntry()
    {
        QFile entry(QStringLiteral(KOROPON_DESKTOP_ENTRY));
        QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
        QString startupClass;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n'))
            if (line.startsWith(u"StartupWMClass="))
                startupClass = line.section(u'=', 1);
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(entry).fileName());
        QVERIFY(!startupClass.isEmpty());
        QCOMPARE(QCoreApplication::applicationName(), startupClass);
    }

    // Guards against GTK's accessibility bridge registering the program on
    // the bus a second time, and against overriding a user's own setting.
    void gtkAccessibilityBridgeStaysOutUnlessTheUserSetIt_data()
    {
        QTest::addColumn<QByteArray>("userValue"); // null: not set
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("not set: kept out") << QByteArray() << QByteArray("1");
        QTest::newRow("user asks for the bridge") << QByteArray("0") << QByteArray("0");
        QTest::newRow("set empty by the user") << QByteArray("") << QByteArray("");
    }
    void gtkAccessibilityBridgeStaysOutUnlessTheUserSetIt()
    {
        QFETCH(QByteArray, userValue);
        QFETCH(QByteArray, value);
        if (userValue.isNull())
            qunsetenv("NO_AT_BRIDGE");
        else
            qputenv("NO_AT_BRIDGE", userValue);

        keepGtkAccessibilityBridgeOut();

        QVERIFY(qEnvironmentVariableIsSet("NO_AT_BRIDGE"));
        QCOMPARE(qgetenv("NO_AT_BRIDGE"), value);
    }

};

int main(int argc, char** argv) { return runAsProgramFile<ApplicationLinuxTest>(argc, argv); }

#include "application_linux_test.moc"
