// What a screen reader reads from the window beyond the board's names: the
// cells' marks, the stopped time and the result on the buttons, the history
// in words, and a new drill's first cell emptied once it has the focus.
#include "tests/window/window_fixture.h"

#include <QAccessible>

#include <functional>

using namespace koropon;
using namespace koropon::controls;

namespace {

// Seed 0 draws column headers 0 4 1 3 2 and row headers 1 5 2 4 3: the
// right answers of cells 1 to 10.
const char* const kRightAnswers = "1524359687";

QString spoken(QObject* object, QAccessible::Text text)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QStringLiteral("(no interface)");
}

QString description(QObject* object) { return spoken(object, QAccessible::Description); }

// From this seed 100 draws never give 0: the column header list stays short
// and the start fails.
constexpr std::uint64_t kSeedMissingZero = 381799145;

// Hands every event of `watched` to `seen`.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, std::function<void(QEvent*)> seen) : seen_(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        seen_(e);
        return false;
    }

private:
    std::function<void(QEvent*)> seen_;
};

} // namespace

class SpokenTest : public QObject {
    Q_OBJECT

    WindowFixture* fx = nullptr;
    window::DrillWindow& f() { return fx->f(); }

    void start()
    {
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
    }
    void grade()
    {
        f().gradeButton()->setFocus();
        QTest::keyClick(f().gradeButton(), Qt::Key_Return);
    }
    QAccessibleInterface* historyLine(int row)
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f().historyList());
        return list ? list->child(row) : nullptr;
    }

private slots:
    void init() { fx = new WindowFixture; }
    void cleanup() { delete fx; }

    // A screen reader learns the marks only from these words: the colours
    // tell the eye alone.
    void gradingGivesEachCellItsMarkInWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mark");
        QTest::newRow("right") << "1" << "せいかい";
        QTest::newRow("wrong") << "9" << "まちがい";
        QTest::newRow("empty") << "" << "こたえなし";
    }
    void gradingGivesEachCellItsMarkInWords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mark);
        start();
        QCOMPARE(description(f().answerCell(1, 1)), QString());
        QTest::keyClicks(f().answerCell(1, 1), typed); // the sum there is 1
        grade();
        QCOMPARE(description(f().answerCell(1, 1)), mark);
        start();
        QCOMPARE(description(f().answerCell(1, 1)), QString());
    }

    // As its red text does, a corrected cell says what grading said of it
    // until it is graded again.
    void aCorrectedCellSaysTheGradingsWordUntilGradedAgain()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "9");
        grade();
        f().answerCell(1, 1)->setFocus();
        QTest::keyClicks(f().answerCell(1, 1), "1");
        QCOMPARE(description(f().answerCell(1, 1)), QString("まちがい"));
        grade();
        QCOMPARE(description(f().answerCell(1, 1)), QString("せいかい"));
    }

    void theGradeButtonSaysTheStoppedTimeBeforeItsHint()
    {
        start();
        fx->ticks += 69000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("01ふん09びょう"));
        QCOMPARE(description(f().gradeButton()), QString("こたえをチェックします"));
        f().gradeButton()->setFocus();
        QCOMPARE(description(f().gradeButton()), QString("1ぷん 9びょう、こたえをチェックします"));
        // The clock stands still, and so does what the button says.
        f().answerCell(5, 5)->setFocus();
        f().gradeButton()->setFocus();
        QCOMPARE(description(f().gradeButton()), QString("1ぷん 9びょう、こたえをチェックします"));
        start();
        QCOMPARE(description(f().gradeButton()), QString("こたえをチェックします"));
    }

    // The focus lands on the start button after grading, which says the
    // result there, before its hint; the next start takes the result out.
    void theStartButtonSaysTheResultAfterGrading()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "1");
        fx->ticks += 69000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("01ふん09びょう"));
        grade();
        QCOMPARE(fx->focus(), f().startButton());
        QCOMPARE(description(f().startButton()),
                 QString("25もん ちゅう 1もん せいかい、1ぷん 9びょう、れんしゅうをはじめます"));
        start();
        QCOMPARE(description(f().startButton()), QString("れんしゅうをはじめます"));
    }

    void aFailedGradingSaysNoResult()
    {
        QTest::keyClicks(f().answerCell(1, 3), "5"); // no drill yet: nothing to convert against
        grade();
        QCOMPARE(fx->errors, QStringList({"'' は整数ではありません."}));
        QVERIFY(!description(f().startButton()).contains(QStringLiteral("もん")));
    }

    // The list shows "%4D" lines; a screen reader reads them in words, from
    // the newest, which is the current line without being selected (a
    // selection would show).
    void theHistoryIsReadInWordsFromTheNewestLine()
    {
        QCOMPARE(spoken(f().historyList(), QAccessible::Name), QString("じかん と せいかい"));
        start();
        const QString answers = kRightAnswers;
        for (int k = 0; k < answers.size(); ++k)
            QTest::keyClicks(f().answerCells()[k], answers.mid(k, 1));
        fx->ticks += 69000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("01ふん09びょう"));
        grade();
        f().historyList()->setFocus();
        start();
        fx->ticks += 5000;
        QTRY_COMPARE(f().clockLabel()->text(), QString("00ふん05びょう"));
        grade();
        QCOMPARE(f().historyList()->lines(), QStringList({"00ふん05びょう   0", "01ふん09びょう  10"}));
        QVERIFY(historyLine(0) && historyLine(1));
        QCOMPARE(historyLine(0)->text(QAccessible::Name), QString("5びょう、0もん せいかい"));
        QCOMPARE(historyLine(1)->text(QAccessible::Name), QString("1ぷん 9びょう、10もん せいかい"));
        QCOMPARE(f().historyList()->currentRow(), 0);
        QVERIFY(f().historyList()->selectedItems().isEmpty());
    }

    // A screen reader takes text and caret events of the first cell that
    // arrive after the focus has moved there for the focus arriving, and
    // then drops the focus event: the first sum would go unsaid. So the first
    // cell is emptied only once it has the focus, which the toolkit reports
    // before the emptying.
    void aNewDrillEmptiesTheFirstCellOnlyOnceItHasTheFocus()
    {
        start();
        AlignedEdit* first = f().answerCell(1, 1);
        QTest::keyClicks(first, "1");
        f().startButton()->setFocus();
        QStringList seen;
        EventSpy spy(first, [&](QEvent* e) {
            if (e->type() == QEvent::FocusIn)
                seen << QStringLiteral("focus with \"%1\"").arg(first->text());
        });
        connect(first, &QLineEdit::textChanged, &spy,
                [&](const QString& text) { seen << QStringLiteral("text \"%1\"").arg(text); });
        QTest::keyClick(f().startButton(), Qt::Key_Return);
        QCOMPARE(seen, QStringList({"focus with \"1\"", "text \"\""}));
    }

    // Also when the start fails before the focus moves, the first cell is
    // emptied with the others.
    void aFailedStartEmptiesTheFirstCellAllTheSame()
    {
        start();
        QTest::keyClicks(f().answerCell(1, 1), "1");
        fx->seed = kSeedMissingZero;
        f().startButton()->setFocus();
        QTest::keyClick(f().startButton(), Qt::Key_Return);
        QCOMPARE(fx->errors.size(), 1);
        QCOMPARE(fx->focus(), f().startButton());
        QCOMPARE(f().answerCell(1, 1)->text(), QString());
    }
};

QTEST_MAIN(SpokenTest)
#include "spoken_test.moc"
