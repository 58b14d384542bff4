// A drill run from the window: the key filter, the Enter walk and the
// highlight, the three buttons and the clock, and the error paths.
#include "tests/window/window_fixture.h"

#include "controls/colors.h"

#include <QClipboard>
#include <QWindow>

using namespace koropon;
using namespace koropon::drill;
using namespace koropon::controls;
using namespace koropon::window;


namespace {

// Seed 0 for every reseed draws columns 0 4 1 3 2 and rows 1 5 2 4 3.
const char* const SeedZeroSums[5] = {"15243", "59687", "26354", "48576", "37465"};

// From this seed 100 draws never give 0: the column header list stays short.
constexpr std::uint64_t kSeedMissingZero = 381799145;

// Keys through the window, as the platform delivers them: QTest's own key
// clicks turn the event loop after each key, so they would hide a focus
// request that is served too late.
void typeThroughWindow(QWindow* window, const QString& keys)
{
    for (QChar c : keys) {
        const int key = c == '\n' ? int(Qt::Key_Return) : int(Qt::Key_0 + c.digitValue());
        const QString text = c == '\n' ? QString("\r") : QString(c);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text);
    }
}

void settle() { QCoreApplication::sendPostedEvents(); }

} // namespace

class DrillWindowTest : public QObject {
    Q_OBJECT

    WindowFixture* fx = nullptr;
    window::DrillWindow& f() { return fx->f(); }

    bool lit(QWidget* w)
    {
        if (auto* e = dynamic_cast<AlignedEdit*>(w))
            return e->color() == kLime;
        return static_cast<window::HeaderTile*>(w)->color() == kLime;
    }
    QStringList litNames()
    {
        QStringList names;
        for (int k = 1; k <= 25; ++k)
            if (lit(f().Edit(k)))
                names << f().Edit(k)->objectName();
        for (int i : {1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16})
            if (lit(f().StaticText(i)))
                names << f().StaticText(i)->objectName();
        return names;
    }
    void start()
    {
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Return);
        settle();
    }
    void enter(QWidget* w)
    {
        QTest::keyClick(w, Qt::Key_Return);
        settle();
    }

private slots:
    void init() { fx = new WindowFixture; }
    void cleanup() { delete fx; }

    void startFillsHeadersFocusesFirstCellAndStartsTheClock()
    {
        start();
        QStringList columns, rows;
        for (int i = 2; i <= 6; ++i)
            columns << f().StaticText(i)->caption();
        for (int i = 12; i <= 16; ++i)
            rows << f().StaticText(i)->caption();
        QCOMPARE(columns, QStringList({"0", "4", "1", "3", "2"}));
        QCOMPARE(rows, QStringList({"1", "5", "2", "4", "3"}));
        QCOMPARE(fx->focus(), f().Edit(1));
        QCOMPARE(litNames(), QStringList({"Edit1", "StaticText2", "StaticText12"}));
        for (int k = 2; k <= 25; ++k) {
            QCOMPARE(f().Edit(k)->color(), kInfoBk);
            QCOMPARE(f().Edit(k)->fontColor(), kTeal);
        }
        QCOMPARE(f().Label1->caption(), QString("00ふん00びょう"));
        QVERIFY(f().Timer1->enabled());
        fx->ticks += 83999;
        f().Timer1Timer(f().Timer1);
        QCOMPARE(f().Label1->caption(), QString("01ふん23びょう"));
    }

    void keyFilterPassesDigitsAndBackspaceOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two digits, third refused") << "123" << "12";
        QTest::newRow("letters, space, signs dropped") << "a -+5" << "5";
        QTest::newRow("backspace deletes") << "47\b" << "4";
    }
    void keyFilterPassesDigitsAndBackspaceOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        start();
        auto* cell = f().Edit(1);
        for (QChar c : typed) {
            if (c == '\b')
                QTest::keyClick(cell, Qt::Key_Backspace);
            else
                QTest::keyClicks(cell, QString(c));
        }
        QCOMPARE(cell->text(), expected);
        QCOMPARE(fx->focus(), cell);
    }

    void controlKeysAreDiscarded_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    }
    void controlKeysAreDiscarded()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        start();
        QApplication::clipboard()->setText("7");
        auto* cell = f().Edit(1);
        QTest::keyClicks(cell, "3");
        QTest::keyClick(cell, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        settle();
        QCOMPARE(cell->text(), QString("3"));
        QCOMPARE(fx->focus(), cell);
    }

    void enterAtTheEndOfARowMovesToTheNextRow()
    {
        start();
        f().Edit(5)->setFocus();
        enter(f().Edit(5));
        QCOMPARE(fx->focus(), f().Edit(6));
        QCOMPARE(litNames(), QStringList({"Edit6", "StaticText2", "StaticText13"}));
        QCOMPARE(f().StaticText(6)->color(), kBtnFace);
        QCOMPARE(f().Edit(5)->color(), kInfoBk);
    }

    void sharedRowHeaderStaysLitAlongTheRow()
    {
        start();
        for (int k = 1; k <= 4; ++k) {
            enter(f().Edit(k));
            QCOMPARE(fx->focus(), f().Edit(k + 1));
            QVERIFY(lit(f().StaticText(12)));
            QCOMPARE(litNames().size(), 3);
        }
    }

    void enterInTheLastCellStopsTheClockWithNothingLit()
    {
        start();
        f().Edit(25)->setFocus();
        QVERIFY(f().Timer1->enabled());
        enter(f().Edit(25));
        QCOMPARE(fx->focus(), f().Button3);
        QVERIFY(litNames().isEmpty());
        QVERIFY(!f().Timer1->enabled());
        const QString stopped = f().Label1->caption();
        fx->ticks += 5000;
        // Long enough for two ticks of a timer left running.
        QTest::qWait(2 * f().Timer1->interval() + 100);
        QCOMPARE(f().Label1->caption(), stopped);
    }

    void tabAndShiftTabWalkTheCycle_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("to");
        QTest::newRow("Shift+Tab in Edit1") << "Edit1" << true << "Button2";
        QTest::newRow("Tab on Button1 wraps") << "Button1" << false << "Button2";
        QTest::newRow("Tab on Button2") << "Button2" << false << "Edit1";
        QTest::newRow("Tab in Edit25") << "Edit25" << false << "Button3";
        QTest::newRow("Shift+Tab on Button2 wraps") << "Button2" << true << "Button1";
    }
    void tabAndShiftTabWalkTheCycle()
    {
        QFETCH(QString, from);
        QFETCH(bool, back);
        QFETCH(QString, to);
        auto* w = f().Panel2->findChild<QWidget*>(from);
        w->setFocus();
        QTest::keyClick(w, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(fx->focus()->objectName(), to);
    }

    void highlightWorksBeforeAnyDrill()
    {
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Tab);
        QCOMPARE(fx->focus(), f().Edit(1));
        QCOMPARE(litNames(), QStringList({"Edit1", "StaticText2", "StaticText12"}));
    }

    void twoQuickEntersMoveTwoCells()
    {
        start();
        QTest::keyClick(f().Edit(1), Qt::Key_Return);
        QTest::keyClick(f().Edit(1), Qt::Key_Return);
        settle();
        QCOMPARE(fx->focus(), f().Edit(3));
    }

    void aBurstOfKeysPutsEveryDigitInItsOwnCell()
    {
        start();
        QString keys;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                keys += QString(SeedZeroSums[r][c]) + "\n";
        typeThroughWindow(f().windowHandle(), keys);
        settle();
        for (int k = 1; k <= 25; ++k)
            QCOMPARE(f().Edit(k)->text(), QString(SeedZeroSums[(k - 1) / 5][(k - 1) % 5]));
        QCOMPARE(fx->focus(), f().Button3);
        QTest::keyClick(f().windowHandle(), Qt::Key_Return);
        QCOMPARE(f().ListBox3->lines(), QStringList({"00ふん00びょう  25"}));
        QCOMPARE(fx->focus(), f().Button2);
    }

    void arrowKeysOnButtonsVisitEveryVisibleChild()
    {
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Right);
        QCOMPARE(fx->focus(), f().StaticText(1));
        QVERIFY(litNames().isEmpty());
        QTest::keyClick(f().StaticText(1), Qt::Key_Tab);
        QCOMPARE(fx->focus(), f().Edit(1));
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Left);
        QCOMPARE(fx->focus(), f().Edit(25));
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Up);
        QCOMPARE(fx->focus(), f().Button1);
    }

    void enterWithShiftOrCtrlDoesNotClickAButton_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift") << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    }
    void enterWithShiftOrCtrlDoesNotClickAButton()
    {
        QFETCH(int, modifiers);
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        settle();
        QVERIFY(!f().Timer1->enabled());
        QCOMPARE(fx->focus(), f().Button2);
    }

    void spaceClicksTheFocusedButton()
    {
        f().Button2->setFocus();
        QTest::keyClick(f().Button2, Qt::Key_Space);
        QVERIFY(f().Timer1->enabled());
    }

    void enteringAGradedCellLosesItsAquaButKeepsItsRed()
    {
        start();
        QTest::keyClicks(f().Edit(1), "9"); // 1 is right
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Return);
        QCOMPARE(f().Edit(1)->color(), kAqua);
        QCOMPARE(f().Edit(1)->fontColor(), kRed);
        f().Edit(1)->setFocus();
        f().Edit(2)->setFocus();
        QCOMPARE(f().Edit(1)->color(), kInfoBk);
        QCOMPARE(f().Edit(1)->fontColor(), kRed);
    }

    void startDuringADrillResetsEverythingAndWritesNoLine()
    {
        start();
        QTest::keyClicks(f().Edit(1), "1");
        fx->ticks += 7000;
        f().Timer1Timer(f().Timer1);
        QCOMPARE(f().Label1->caption(), QString("00ふん07びょう"));
        start();
        QCOMPARE(f().Edit(1)->text(), QString());
        QCOMPARE(f().Label1->caption(), QString("00ふん00びょう"));
        QVERIFY(f().Timer1->enabled());
        QCOMPARE(f().ListBox3->count(), 0);
    }

    void gradingTwiceAddsTwoLinesAndCountsACorrection()
    {
        start();
        QTest::keyClicks(f().Edit(1), "2");
        fx->ticks += 83999;
        f().Timer1Timer(f().Timer1);
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Return);
        fx->ticks += 60000;
        f().Edit(1)->setFocus();
        QTest::keyClicks(f().Edit(1), "1");
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Return);
        QCOMPARE(f().ListBox3->lines(), QStringList({"01ふん23びょう   1", "01ふん23びょう   0"}));
        QCOMPARE(f().Edit(1)->fontColor(), kRed);
    }

    void gradingBeforeTheFirstStartWithEmptyCells()
    {
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Return);
        for (int k = 1; k <= 25; ++k)
            QCOMPARE(f().Edit(k)->fontColor(), kRed);
        QCOMPARE(f().ListBox3->lines(), QStringList({"00ふん00びょう   0"}));
        QCOMPARE(fx->focus(), f().Button2);
        QVERIFY(fx->errors.isEmpty());
    }

    void gradingBeforeTheFirstStartWithDigitsReportsTheEmptyTable()
    {
        QTest::keyClicks(f().Edit(3), "5");
        f().Button3->setFocus();
        QTest::keyClick(f().Button3, Qt::Key_Return);
        QCOMPARE(fx->errors, QStringList({"'' は整数ではありません."}));
        QCOMPARE(f().Edit(1)->fontColor(), kRed);
        QCOMPARE(f().Edit(3)->color(), kAqua);
        QCOMPARE(f().Edit(4)->fontColor(), kNavy);
        QCOMPARE(f().ListBox3->count(), 0);
        QCOMPARE(fx->focus(), f().Button3);
    }

    void aShortHeaderListEndsTheStartWithAnErrorAndKeepsTheClock()
    {
        start();
        const QString headers = f().StaticText(2)->caption();
        fx->ticks += 3000;
        f().Timer1Timer(f().Timer1);
        QTest::keyClicks(f().Edit(1), "1");
        fx->seed = kSeedMissingZero;
        start();
        QCOMPARE(fx->errors, QStringList({"'' は整数ではありません."}));
        QCOMPARE(f().Edit(1)->text(), QString());
        QCOMPARE(f().StaticText(2)->caption(), headers);
        QCOMPARE(fx->focus(), f().Button2);
        QVERIFY(f().Timer1->enabled());
        fx->ticks += 1000;
        f().Timer1Timer(f().Timer1);
        QCOMPARE(f().Label1->caption(), QString("00ふん04びょう"));
    }

    void quitClosesTheWindow()
    {
        f().Button1->setFocus();
        QTest::keyClick(f().Button1, Qt::Key_Return);
        QVERIFY(!f().isVisible());
    }
};

QTEST_MAIN(DrillWindowTest)
#include "drill_test.moc"
