// Regression: a pasted NUL cut the conversion error short, so the error box
// said "'0." instead of naming the text. The exception's what() ends at the
// NUL; the box must take the whole message.
#include "tests/window/window_fixture.h"

#include <QClipboard>

using namespace koropon;
using namespace koropon::controls;
using namespace koropon::window;

class NulMessageTest : public QObject {
    Q_OBJECT

private slots:
    void pastedNulStillGivesTheWholeConversionMessage()
    {
        WindowFixture fx;
        window::DrillWindow& f = fx.f();
        f.startButton()->setFocus();
        QTest::keyClick(f.startButton(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(fx.focus(), static_cast<QWidget*>(f.answerCell(1, 1)));

        const QString pasted = QString("0") + QChar(u'\0');
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(f.answerCell(1, 1), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.answerCell(1, 1)->text(), pasted);

        f.gradeButton()->setFocus();
        QTest::keyClick(f.gradeButton(), Qt::Key_Return);
        QCOMPARE(fx.errors, QStringList{QString("'0") + QChar(u'\0') + "' は整数ではありません."});
        QCOMPARE(f.historyList()->count(), 0);
    }

    void messageWithoutNulIsUnchanged()
    {
        WindowFixture fx;
        window::DrillWindow& f = fx.f();
        f.startButton()->setFocus();
        QTest::keyClick(f.startButton(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QGuiApplication::clipboard()->setText("a");
        QTest::keyClick(f.answerCell(1, 3), Qt::Key_Insert, Qt::ShiftModifier);
        f.gradeButton()->setFocus();
        QTest::keyClick(f.gradeButton(), Qt::Key_Return);
        QCOMPARE(fx.errors, QStringList{"'a' は整数ではありません."});
    }
};

QTEST_MAIN(NulMessageTest)
#include "nul_message_test.moc"
