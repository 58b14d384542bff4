// The window keeps its size and place whatever larger state it is asked for
// from inside (by the widget, or straight on its native window as Qt's own
// Wayland title bar asks for it), or the desktop gives it once it was shown
// normal. Given that state by the desktop as it first shows (a kiosk
// compositor, a window-manager rule), it is shown so. A minimise stays.
#include "desktop/window_guards.h"

#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

using namespace koropon::desktop;

using Request = std::function<void(QWidget&)>;
Q_DECLARE_METATYPE(Request)

namespace {

const QSize kDesignSize(740, 509);

struct Shown {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    NormalStateKeeper* keeper = nullptr;
};

// A fixed-size window with its keeper, shown and exposed; past its first
// showing when `settled`.
Shown showWindow(bool settled)
{
    Shown shown;
    shown.window->setFixedSize(kDesignSize);
    shown.window->move(100, 80);
    shown.keeper = new NormalStateKeeper(shown.window.get());
    shown.window->show();
    if (!QTest::qWaitForWindowExposed(shown.window.get()))
        return {};
    if (settled)
        QTest::qWait(NormalStateKeeper::kFirstShowingMs + 100);
    return shown;
}

// What the platform does when the desktop gives the window a state: the
// native window's state changes, and it hears of it by a spontaneous event.
void desktopGives(QWidget& w, Qt::WindowStates state)
{
    const Qt::WindowStates old = w.windowHandle()->windowStates();
    w.windowHandle()->setWindowStates(state);
    QWindowStateChangeEvent event(old);
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Through notify, as QTest sends its spontaneous events: sendEvent
    // would clear the mark.
    QCoreApplication::instance()->notify(w.windowHandle(), &event);
}

Qt::WindowStates states(const QWidget& w)
{
    return (w.windowState() | w.windowHandle()->windowStates()) & ~Qt::WindowActive;
}

} // namespace

class WindowGuardsTest : public QObject {
    Q_OBJECT
private slots:
    void largeStatesAfterShowingLeaveTheWindowAsItWas_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("settled");
        const Request maximised([](QWidget& w) { w.setWindowState(Qt::WindowMaximized); });
        const Request onTheNativeWindow([](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowMaximized); });
        QTest::newRow("maximised") << maximised << true;
        QTest::newRow("full screen") << Request([](QWidget& w) { w.setWindowState(Qt::WindowFullScreen); }) << true;
        QTest::newRow("maximised on the native window") << onTheNativeWindow << true;
        QTest::newRow("maximised by the desktop")
            << Request([](QWidget& w) { desktopGives(w, Qt::WindowMaximized); }) << true;
        // As Qt's own title bar asks, however soon after showing.
        QTest::newRow("maximised from inside as the window first shows") << maximised << false;
        QTest::newRow("maximised on the native window as it first shows") << onTheNativeWindow << false;
    }

    // Guards against a fixed-size window moved to a corner as maximised.
    void largeStatesAfterShowingLeaveTheWindowAsItWas()
    {
        QFETCH(Request, request);
        QFETCH(bool, settled);
        Shown shown = showWindow(settled);
        QVERIFY(shown.window);
        QWidget& window = *shown.window;
        const QRect before = window.geometry();

        request(window);
        QCoreApplication::processEvents();

        QCOMPARE(states(window), Qt::WindowNoState);
        QCOMPARE(window.geometry(), before);
        QCOMPARE(window.maximumSize(), kDesignSize);
        QVERIFY(!shown.keeper->startedMaximised());
        QVERIFY(window.isVisible());
    }

    void aMinimiseTheUserAsksForStays_data()
    {
        QTest::addColumn<Request>("request");
        QTest::newRow("on the widget") << Request([](QWidget& w) { w.setWindowState(Qt::WindowMinimized); });
        QTest::newRow("on the native window")
            << Request([](QWidget& w) { w.windowHandle()->setWindowState(Qt::WindowMinimized); });
    }

    void aMinimiseTheUserAsksForStays()
    {
        QFETCH(Request, request);
        Shown shown = showWindow(true);
        QVERIFY(shown.window);
        QWidget& window = *shown.window;
        const QSize before = window.size();

        request(window);
        QTest::qWait(100);

        QCOMPARE(states(window), Qt::WindowMinimized);
        QCOMPARE(window.size(), before);
    }

    void aLargeStateAsTheWindowFirstShowsIsShown_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Request([](QWidget& w) { desktopGives(w, Qt::WindowMaximized); })
                                   << Qt::WindowMaximized;
        QTest::newRow("full screen") << Request([](QWidget& w) { desktopGives(w, Qt::WindowFullScreen); })
                                     << Qt::WindowFullScreen;
    }

    // As a kiosk compositor or a window-manager rule gives it (the desktop,
    // not a request from inside the program): the window
    // grows to what the desktop gives; back to normal, it is its design size
    // again, and a later request is undone.
    void aLargeStateAsTheWindowFirstShowsIsShown()
    {
        QFETCH(Request, request);
        QFETCH(Qt::WindowState, state);
        Shown shown = showWindow(false);
        QVERIFY(shown.window);
        QWidget& window = *shown.window;

        request(window);
        QTRY_VERIFY(shown.keeper->startedMaximised());
        const QSize screen = window.screen()->size();
        QTRY_COMPARE(window.frameGeometry().size(), state == Qt::WindowFullScreen
                                                        ? screen
                                                        : window.screen()->availableSize());
        QVERIFY(states(window) & state);
        QCOMPARE(window.minimumSize(), kDesignSize);

        QTest::qWait(NormalStateKeeper::kFirstShowingMs + 100);
        window.setWindowState(Qt::WindowNoState);
        QTRY_VERIFY(!shown.keeper->startedMaximised());
        QCOMPARE(window.size(), kDesignSize);
        QCOMPARE(window.maximumSize(), kDesignSize);

        window.setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        QCOMPARE(states(window), Qt::WindowNoState);
        QCOMPARE(window.size(), kDesignSize);
    }
};

QTEST_MAIN(WindowGuardsTest)
#include "window_guards_test.moc"
