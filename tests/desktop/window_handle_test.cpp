// A listener on a window's QWindow follows it from the first showing and
// through each native window Qt makes anew.
#include "desktop/window_handle.h"

#include <QWindow>
#include <QtTest>

using namespace koropon::desktop;

namespace {

// A top-level widget whose native window the test can make anew, as Qt does
// when a window changes its kind or moves to a screen of another kind.
class RecreatableWindow : public QWidget {
public:
    void recreate()
    {
        destroy();
        create();
    }
};

} // namespace

class WindowHandleTest : public QObject {
    Q_OBJECT
private slots:
    void attachesTheFirstQWindowAndEachThatReplacesIt()
    {
        RecreatableWindow window;
        QObject owner;
        QList<QWindow*> attached;
        followWindowHandle(&window, &owner, [&](QWindow* handle) { attached << handle; });
        QVERIFY(attached.isEmpty());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(attached, QList<QWindow*>({window.windowHandle()}));

        // What a platform window recreated by Qt looks like to the widget.
        window.recreate();
        QVERIFY(window.windowHandle());
        QCOMPARE(attached.size(), 2);
        QCOMPARE(attached.last(), window.windowHandle());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(attached.size(), 2);
    }

    void attachesAQWindowThatExistsAlready()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject owner;
        QList<QWindow*> attached;
        followWindowHandle(&window, &owner, [&](QWindow* handle) { attached << handle; });
        QCOMPARE(attached, QList<QWindow*>({window.windowHandle()}));
    }
};

QTEST_MAIN(WindowHandleTest)
#include "window_handle_test.moc"
