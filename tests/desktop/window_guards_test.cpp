// The window stays in its normal state, at its size and place, whatever state
// it is asked for: by the widget, or straight on its native window as Qt's
// own Wayland title bar asks for it.
#include "desktop/window_guards.h"

#include <QWindow>
#include <QtTest>

#include <functional>

using namespace koropon::desktop;

using Request = std::function<void(QWidget&)>;
Q_DECLARE_METATYPE(Request)

class WindowGuardsTest : public QObject {
    Q_OBJECT
private slots:
    void stateRequestsLeaveTheWindowAsItWas_data()
    {
        QTest::addColumn<Request>("request");
        QTest::newRow("maximised") << Request([](QWidget& w) { w.setWindowState(Qt::WindowMaximized); });
        QTest::newRow("full screen") << Request([](QWidget& w) { w.setWindowState(Qt::WindowFullScreen); });
        QTest::newRow("minimised") << Request([](QWidget& w) { w.setWindowState(Qt::WindowMinimized); });
        QTest::newRow("maximised on the native window")
            << Request([](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowMaximized); });
        QTest::newRow("minimised on the native window")
            << Request([](QWidget& w) { w.windowHandle()->setWindowState(Qt::WindowMinimized); });
    }

    // Guards against a fixed-size window moved to a corner as maximised, or
    // hidden as minimised with nothing to bring it back from.
    void stateRequestsLeaveTheWindowAsItWas()
    {
        QFETCH(Request, request);
        QWidget window;
        window.setFixedSize(740, 509);
        window.move(100, 80);
        new NormalStateKeeper(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect before = window.geometry();

        request(window);
        QCoreApplication::processEvents();

        QCOMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        QCOMPARE(window.windowHandle()->windowStates() & ~Qt::WindowActive, Qt::WindowNoState);
        QCOMPARE(window.geometry(), before);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(WindowGuardsTest)
#include "window_guards_test.moc"
