// The hints of the real window: the enlarged hint window is the one that
// shows, and each button's hint is what a screen reader reads as its
// description.
#include "tests/window/window_fixture.h"

#include "hints/hint_controller.h"
#include "hints/hint_window.h"

#include <QAccessible>
#include <QToolTip>

using namespace koropon;

class WindowHintTest : public QObject {
    Q_OBJECT

private slots:
    void restingOnAButtonShowsItsHintFivePointsLarger()
    {
        // Guards the window's choice of hint window: the application's
        // controller starts with the plain one.
        WindowFixture fx;
        QTest::mouseMove(fx.f().startButton(), QPoint(30, 20));
        hints::HintController& hints = hints::HintController::instance();
        QTRY_VERIFY_WITH_TIMEOUT(hints.hintWindow() && hints.hintWindow()->isVisible(), 5000);
        QCOMPARE(hints.hintWindow()->text(), QStringLiteral("れんしゅうをはじめます"));
        const int dpi = hints::screenDpi();
        QCOMPARE(hints::fontPoints(hints.hintWindow()->font(), dpi), hints::fontPoints(QToolTip::font(), dpi) + 5);
    }

    void eachButtonDescribesItselfByItsHint_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("start") << "Button2" << "れんしゅうをはじめます";
        QTest::newRow("grade") << "Button3" << "こたえをチェックします";
        QTest::newRow("quit") << "Button1" << "れんしゅうをおわります";
    }

    void eachButtonDescribesItselfByItsHint()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        WindowFixture fx;
        auto* button = fx.f().findChild<QWidget*>(name);
        QVERIFY(button);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Description), description);
    }
};

QTEST_MAIN(WindowHintTest)
#include "hint_test.moc"
