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
const char* const kSeedZeroSums[5] = {"15243", "59687", "26354", "48576", "37465"};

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
            if (lit(f().answerCells()[k - 1]))
                names << f().answerCells()[k - 1]->objectName();
        for (window::HeaderTile* tile : f().headerTiles())
            if (lit(tile))
                names << tile->objectName();
        return names;
    }
    void start()
    {
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Return);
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
        for (int i = 1; i <= 5; ++i) {
            columns << f().columnHeader(i)->text();
            rows << f().rowHeader(i)->text();
        }
        QCOMPARE(columns, QStringList({"0", "4", "1", "3", "2"}));
        QCOMPARE(rows, QStringList({"1", "5", "2", "4", "3"}));
        QCOMPARE(fx->focus(), f().answerCell(1, 1));
        QCOMPARE(litNames(), QStringList({"Edit1", "StaticText2", "StaticText12"}));
        for (int k = 2; k <= 25; ++k) {
            QCOMPARE(f().answerCells()[k - 1]->color(), kToolTipBase);
            QCOMPARE(f().answerCells()[k - 1]->fontColor(), kTeal);
        }
        QCOMPARE(f().clockLabel()->text(), QString("00ふん00びょう"));
        QVERIFY(f().clockTimer()->enabled());
        // The tick comes from the window's running timer, not from the test:
        // a timer that reaches no handler leaves the label as it was.
        fx->ticks += 83999;
        QTRY_COMPARE(f().clockLabel()->text(), QString("01ふん23びょう"));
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
        auto* cell = f().answerCell(1, 1);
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
        auto* cell = f().answerCell(1, 1);
        QTest::keyClicks(cell, "3");
        QTest::keyClick(cell, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        settle();
        QCOMPARE(cell->text(), QString("3"));
        QCOMPARE(fx->focus(), cell);
    }

    void onlyALeftPressGivesAButtonTheFocus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<bool>("takesFocus");
        for (const char* button : {"start", "grade", "quit"}) {
            QTest::addRow("left on %s", button) << button << int(Qt::LeftButton) << true;
            QTest::addRow("right on %s", button) << button << int(Qt::RightButton) << false;
            QTest::addRow("middle on %s", button) << button << int(Qt::MiddleButton) << false;
        }
    }
    void onlyALeftPressGivesAButtonTheFocus()
    {
        // Guards the right or middle click on the grade button that took the
        // focus and so stopped the clock for the rest of the drill.
        QFETCH(QString, button);
        QFETCH(int, mouseButton);
        QFETCH(bool, takesFocus);
        start();
        QWidget* target = button == "start"   ? f().startButton()
                          : button == "grade" ? f().gradeButton()
                                              : f().quitButton();
        QTest::mousePress(target, Qt::MouseButton(mouseButton), {}, QPoint(20, 20));
        // Released off the button, so that nothing is clicked.
        QTest::mouseRelease(target, Qt::MouseButton(mouseButton), {}, QPoint(-20, -20));
        if (takesFocus) {
            QCOMPARE(fx->focus(), target);
            return;
        }
        QCOMPARE(fx->focus(), f().answerCell(1, 1));
        QCOMPARE(litNames(), QStringList({"Edit1", "StaticText2", "StaticText12"}));
        fx->ticks += 2000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("00ふん02びょう"));
    }

    void enterAtTheEndOfARowMovesToTheNextRow()
    {
        start();
        f().answerCell(1, 5)->setFocus();
        enter(f().answerCell(1, 5));
        QCOMPARE(fx->focus(), f().answerCell(2, 1));
        QCOMPARE(litNames(), QStringList({"Edit6", "StaticText2", "StaticText13"}));
        QCOMPARE(f().columnHeader(5)->color(), kButton);
        QCOMPARE(f().answerCell(1, 5)->color(), kToolTipBase);
    }

    void sharedRowHeaderStaysLitAlongTheRow()
    {
        start();
        for (int k = 1; k <= 4; ++k) {
            enter(f().answerCells()[k - 1]);
            QCOMPARE(fx->focus(), f().answerCells()[k]);
            QVERIFY(lit(f().rowHeader(1)));
            QCOMPARE(litNames().size(), 3);
        }
    }

    void enterInTheLastCellStopsTheClockWithNothingLit()
    {
        start();
        f().answerCell(5, 5)->setFocus();
        QVERIFY(f().clockTimer()->enabled());
        enter(f().answerCell(5, 5));
        QCOMPARE(fx->focus(), f().gradeButton());
        QVERIFY(litNames().isEmpty());
        QVERIFY(!f().clockTimer()->enabled());
        const QString stopped = f().clockLabel()->text();
        fx->ticks += 5000;
        // Long enough for two ticks of a timer left running.
        QTest::qWait(2 * f().clockTimer()->interval() + 100);
        QCOMPARE(f().clockLabel()->text(), stopped);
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
        auto* w = f().board()->findChild<QWidget*>(from);
        w->setFocus();
        QTest::keyClick(w, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(fx->focus()->objectName(), to);
    }

    void highlightWorksBeforeAnyDrill()
    {
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Tab);
        QCOMPARE(fx->focus(), f().answerCell(1, 1));
        QCOMPARE(litNames(), QStringList({"Edit1", "StaticText2", "StaticText12"}));
    }

    // Without a window manager, or after it died, the window is not active
    // and Qt sends no focus events: the highlight stayed on the first cell
    // typed after the loss and the clock ran on at the grade button.
    void highlightAndClockFollowTheFocusInAnInactiveWindow_data()
    {
        QTest::addColumn<bool>("otherWindowActive");
        QTest::newRow("no window active") << false;
        QTest::newRow("another window active") << true;
    }
    void highlightAndClockFollowTheFocusInAnInactiveWindow()
    {
        QFETCH(bool, otherWindowActive);
        start();
        QWidget other;
        if (otherWindowActive) {
            other.setGeometry(0, 0, 50, 50);
            other.show();
            QApplication::setActiveWindow(&other);
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        QVERIFY(!f().isActiveWindow());
        enter(f().answerCell(1, 1));
        QCOMPARE(f().currentControl(), f().answerCell(1, 2));
        QCOMPARE(litNames(), QStringList({"Edit2", "StaticText3", "StaticText12"}));
        QCOMPARE(f().answerCell(1, 1)->color(), kToolTipBase);
        QCOMPARE(f().columnHeader(1)->color(), kButton);
        for (int k = 2; k <= 25; ++k)
            enter(f().answerCells()[k - 1]);
        QCOMPARE(f().currentControl(), f().gradeButton());
        QVERIFY(litNames().isEmpty());
        QVERIFY(!f().clockTimer()->enabled());
    }

    // Activation is no focus move: another window in front and back again
    // neither leaves nor enters the current cell.
    void switchingWindowsKeepsTheHighlight()
    {
        start();
        enter(f().answerCell(1, 1));
        QWidget other;
        other.setGeometry(0, 0, 50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(f().currentControl(), f().answerCell(1, 2));
        QCOMPARE(litNames(), QStringList({"Edit2", "StaticText3", "StaticText12"}));
        f().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f()));
        QCOMPARE(fx->focus(), f().answerCell(1, 2));
        QCOMPARE(litNames(), QStringList({"Edit2", "StaticText3", "StaticText12"}));
    }

    void twoQuickEntersMoveTwoCells()
    {
        start();
        QTest::keyClick(f().answerCell(1, 1), Qt::Key_Return);
        QTest::keyClick(f().answerCell(1, 1), Qt::Key_Return);
        settle();
        QCOMPARE(fx->focus(), f().answerCell(1, 3));
    }

    void aBurstOfKeysPutsEveryDigitInItsOwnCell()
    {
        start();
        QString keys;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                keys += QString(kSeedZeroSums[r][c]) + "\n";
        typeThroughWindow(f().windowHandle(), keys);
        settle();
        for (int k = 1; k <= 25; ++k)
            QCOMPARE(f().answerCells()[k - 1]->text(), QString(kSeedZeroSums[(k - 1) / 5][(k - 1) % 5]));
        QCOMPARE(fx->focus(), f().gradeButton());
        QTest::keyClick(f().windowHandle(), Qt::Key_Return);
        QCOMPARE(f().historyList()->lines(), QStringList({"00ふん00びょう  25"}));
        QCOMPARE(fx->focus(), f().startButton());
    }

    void arrowKeysOnButtonsVisitEveryVisibleChild()
    {
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Right);
        QCOMPARE(fx->focus(), f().cornerTile());
        QVERIFY(litNames().isEmpty());
        QTest::keyClick(f().cornerTile(), Qt::Key_Tab);
        QCOMPARE(fx->focus(), f().answerCell(1, 1));
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Left);
        QCOMPARE(fx->focus(), f().answerCell(5, 5));
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Up);
        QCOMPARE(fx->focus(), f().quitButton());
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
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        settle();
        QVERIFY(!f().clockTimer()->enabled());
        QCOMPARE(fx->focus(), f().startButton());
    }

    void spaceClicksTheFocusedButton()
    {
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Space);
        QVERIFY(f().clockTimer()->enabled());
    }

    // Guards the marks as the child sees them: a right answer painted red,
    // or an empty cell painted aqua, would tell the child the wrong thing.
    void gradingMarksEachCellByItsAnswer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Color>("color");
        QTest::addColumn<Color>("fontColor");
        QTest::newRow("right") << "1" << kAqua << kTeal;
        QTest::newRow("wrong") << "9" << kAqua << kRed;
        QTest::newRow("empty") << "" << kToolTipBase << kRed;
    }
    void gradingMarksEachCellByItsAnswer()
    {
        QFETCH(QString, typed);
        QFETCH(Color, color);
        QFETCH(Color, fontColor);
        start();
        QTest::keyClicks(f().answerCell(1, 1), typed); // the sum there is 1
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        QCOMPARE(f().answerCell(1, 1)->color(), color);
        QCOMPARE(f().answerCell(1, 1)->fontColor(), fontColor);
    }

    void enteringAGradedCellLosesItsAquaButKeepsItsRed()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "9"); // 1 is right
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        QCOMPARE(f().answerCell(1, 1)->color(), kAqua);
        QCOMPARE(f().answerCell(1, 1)->fontColor(), kRed);
        f().answerCell(1, 1)->setFocus();
        f().answerCell(1, 2)->setFocus();
        QCOMPARE(f().answerCell(1, 1)->color(), kToolTipBase);
        QCOMPARE(f().answerCell(1, 1)->fontColor(), kRed);
    }

    void startDuringADrillResetsEverythingAndWritesNoLine()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "1");
        fx->ticks += 7000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("00ふん07びょう"));
        start();
        QCOMPARE(f().answerCell(1, 1)->text(), QString());
        QCOMPARE(f().clockLabel()->text(), QString("00ふん00びょう"));
        QVERIFY(f().clockTimer()->enabled());
        QCOMPARE(f().historyList()->count(), 0);
    }

    void gradingTwiceAddsTwoLinesAndCountsACorrection()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "2");
        fx->ticks += 83999;
        QTRY_COMPARE(f().clockLabel()->text(), QString("01ふん23びょう"));
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        fx->ticks += 60000;
        f().answerCell(1, 1)->setFocus();
        QTest::keyClicks(f().answerCell(1, 1), "1");
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        QCOMPARE(f().historyList()->lines(), QStringList({"01ふん23びょう   1", "01ふん23びょう   0"}));
        QCOMPARE(f().answerCell(1, 1)->fontColor(), kRed);
    }

    void gradingBeforeTheFirstStartWithEmptyCells()
    {
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        for (int k = 1; k <= 25; ++k)
            QCOMPARE(f().answerCells()[k - 1]->fontColor(), kRed);
        QCOMPARE(f().historyList()->lines(), QStringList({"00ふん00びょう   0"}));
        QCOMPARE(fx->focus(), f().startButton());
        QVERIFY(fx->errors.isEmpty());
    }

    void gradingBeforeTheFirstStartWithDigitsReportsTheEmptyTable()
    {
        QTest::keyClicks(f().answerCell(1, 3), "5");
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
        QCOMPARE(fx->errors, QStringList({"'' は整数ではありません."}));
        QCOMPARE(f().answerCell(1, 1)->fontColor(), kRed);
        QCOMPARE(f().answerCell(1, 3)->color(), kAqua);
        QCOMPARE(f().answerCell(1, 4)->fontColor(), kNavy);
        QCOMPARE(f().historyList()->count(), 0);
        QCOMPARE(fx->focus(), f().gradeButton());
    }

    void aShortHeaderListEndsTheStartWithAnErrorAndKeepsTheClock()
    {
        start();
        const QString headers = f().columnHeader(1)->text();
        fx->ticks += 3000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("00ふん03びょう"));
        QTest::keyClicks(f().answerCell(1, 1), "1");
        fx->seed = kSeedMissingZero;
        start();
        QCOMPARE(fx->errors, QStringList({"'' は整数ではありません."}));
        QCOMPARE(f().answerCell(1, 1)->text(), QString());
        QCOMPARE(f().columnHeader(1)->text(), headers);
        QCOMPARE(fx->focus(), f().startButton());
        QVERIFY(f().clockTimer()->enabled());
        fx->ticks += 1000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("00ふん04びょう"));
    }

    void quitClosesTheWindow()
    {
        f().quitButton()->setFocus();
        QTest::keyClick(f().quitButton(), Qt::Key_Return);
        QVERIFY(!f().isVisible());
    }
};

QTEST_MAIN(DrillWindowTest)
#include "drill_test.moc"
