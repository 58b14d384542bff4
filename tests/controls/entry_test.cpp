// When entering a box counts as an entry, what it selects, and in which
// order the window hears of leaving one box and entering the next.
#include "controls/aligned_edit.h"
#include "desktop/current_control_tracker.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace koropon;
using namespace koropon::controls;

namespace {

enum class Entry { Tab, Backtab, Program, Click, RightClick, MiddleClick };

// A window with one cell holding "12" between two buttons, in tab order.
struct CellWindow {
    QWidget window;
    QPushButton* first = new QPushButton("first", &window);
    AlignedEdit* cell = new AlignedEdit(&window);
    QPushButton* last = new QPushButton("last", &window);
    int enters = 0;
    int exits = 0;

    CellWindow()
    {
        window.resize(300, 100);
        first->setGeometry(0, 0, 80, 30);
        cell->setGeometry(100, 0, 80, 75);
        last->setGeometry(200, 0, 80, 30);
        cell->setText("12");
        QObject::connect(new desktop::CurrentControlTracker(&window), &desktop::CurrentControlTracker::changed,
                         [this](QWidget* previous, QWidget* current) {
                             exits += previous == cell;
                             enters += current == cell;
                         });
    }

    void enter(Entry how)
    {
        switch (how) {
        case Entry::Tab:
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Tab);
            break;
        case Entry::Backtab:
            last->setFocus();
            QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Entry::Program:
            cell->setFocus();
            break;
        case Entry::Click:
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, cell->height() / 2));
            break;
        case Entry::RightClick:
            QTest::mouseClick(cell, Qt::RightButton, {}, QPoint(4, cell->height() / 2));
            break;
        case Entry::MiddleClick:
            QTest::mouseClick(cell, Qt::MiddleButton, {}, QPoint(4, cell->height() / 2));
            break;
        }
    }
};

// Counts the focus losses a widget sees, to show that a window switch really
// took the focus away.
class FocusOutCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            ++count;
        return false;
    }
};

} // namespace

class EntryTest : public QObject {
    Q_OBJECT

private slots:
    void entrySelectsWholeTextUnlessByLeftClick_data();
    void entrySelectsWholeTextUnlessByLeftClick();
    void pressEntersFromTheLeftAndRightButtonsOnly_data();
    void pressEntersFromTheLeftAndRightButtonsOnly();
    void caretSetOnEntryGivesWayToSelection();
    void tabFromACellIsOneMoveFromItToTheNext();
    void tabLeavesCellWithoutReachingFilter_data();
    void tabLeavesCellWithoutReachingFilter();
    void firstActivationEntersCell();
    void windowSwitchIsNoEntryOrExit_data();
    void windowSwitchIsNoEntryOrExit();
};

void EntryTest::entrySelectsWholeTextUnlessByLeftClick_data()
{
    QTest::addColumn<Entry>("how");
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<QString>("selected");

    QTest::newRow("tab") << Entry::Tab << true << "12";
    QTest::newRow("shift+tab") << Entry::Backtab << true << "12";
    QTest::newRow("program") << Entry::Program << true << "12";
    QTest::newRow("mouse click") << Entry::Click << true << "";
    // Only the left button places the caret.
    QTest::newRow("right click") << Entry::RightClick << true << "12";
    QTest::newRow("right click, AutoSelect off") << Entry::RightClick << false << "";
    QTest::newRow("tab, AutoSelect off") << Entry::Tab << false << "";
    QTest::newRow("program, AutoSelect off") << Entry::Program << false << "";
    QTest::newRow("mouse click, AutoSelect off") << Entry::Click << false << "";
}

void EntryTest::entrySelectsWholeTextUnlessByLeftClick()
{
    QFETCH(Entry, how);
    QFETCH(bool, autoSelect);
    QFETCH(QString, selected);

    CellWindow w;
    w.cell->setAutoSelect(autoSelect);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));

    w.enter(how);

    QVERIFY(w.cell->hasFocus());
    QCOMPARE(w.enters, 1);
    QCOMPARE(w.cell->selectedText(), selected);
}

void EntryTest::pressEntersFromTheLeftAndRightButtonsOnly_data()
{
    QTest::addColumn<Entry>("how");
    QTest::addColumn<bool>("enters");
    QTest::newRow("left") << Entry::Click << true;
    QTest::newRow("right") << Entry::RightClick << true;
    QTest::newRow("middle") << Entry::MiddleClick << false;
}

void EntryTest::pressEntersFromTheLeftAndRightButtonsOnly()
{
    // Guards the middle button: Qt gives the focus to a press of any button,
    // and a middle click would move the owner's highlight onto the box.
    QFETCH(Entry, how);
    QFETCH(bool, enters);
    CellWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.first->setFocus();

    w.enter(how);

    QCOMPARE(w.cell->hasFocus(), enters);
    QCOMPARE(w.enters, enters ? 1 : 0);
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
}

void EntryTest::caretSetOnEntryGivesWayToSelection()
{
    CellWindow w;
    QString selectedInHandler = "not run";
    QObject::connect(new desktop::CurrentControlTracker(&w.window), &desktop::CurrentControlTracker::changed, [&](QWidget*, QWidget* current) {
        if (current != w.cell)
            return;
        w.cell->setCursorPosition(1);
        selectedInHandler = w.cell->selectedText();
    });
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));

    w.enter(Entry::Tab);

    QCOMPARE(selectedInHandler, QString());
    QCOMPARE(w.cell->selectedText(), "12");
}

void EntryTest::tabFromACellIsOneMoveFromItToTheNext()
{
    // The window restores the old cell and lights the new one from one
    // report: two reports (left to nothing, then nothing to the next) would
    // put the shared headers out and back on.
    QWidget window;
    AlignedEdit* cells[] = {new AlignedEdit(&window), new AlignedEdit(&window)};
    for (int i = 0; i < 2; ++i)
        cells[i]->setGeometry(80 * i, 0, 80, 75);
    QList<QPair<QWidget*, QWidget*>> moves;
    QObject::connect(new desktop::CurrentControlTracker(&window), &desktop::CurrentControlTracker::changed,
                     [&](QWidget* previous, QWidget* current) { moves.append(qMakePair(previous, current)); });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    cells[0]->setFocus();
    moves.clear();

    QTest::keyClick(cells[0], Qt::Key_Tab);

    QCOMPARE(moves, (QList<QPair<QWidget*, QWidget*>>{qMakePair<QWidget*, QWidget*>(cells[0], cells[1])}));
}

void EntryTest::tabLeavesCellWithoutReachingFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("forward");

    QTest::newRow("tab") << int(Qt::Key_Tab) << true;
    QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << false;
}

void EntryTest::tabLeavesCellWithoutReachingFilter()
{
    QFETCH(int, key);
    QFETCH(bool, forward);

    CellWindow w;
    int filtered = 0;
    w.cell->setKeyFilter([&](char32_t key) {
        ++filtered;
        return key;
    });
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.cell->setFocus();

    QTest::keyClick(w.cell, Qt::Key(key), forward ? Qt::NoModifier : Qt::ShiftModifier);

    QVERIFY((forward ? w.last : w.first)->hasFocus());
    QCOMPARE(w.exits, 1);
    QCOMPARE(filtered, 0);
}

void EntryTest::firstActivationEntersCell()
{
    QWidget window;
    auto* cell = new AlignedEdit(&window);
    cell->setText("12");
    int enters = 0;
    QObject::connect(new desktop::CurrentControlTracker(&window), &desktop::CurrentControlTracker::changed,
                     [&](QWidget*, QWidget* current) { enters += current == cell; });

    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QVERIFY(cell->hasFocus());
    QCOMPARE(enters, 1);
    QCOMPARE(cell->selectedText(), "12");
}

void EntryTest::windowSwitchIsNoEntryOrExit_data()
{
    QTest::addColumn<bool>("popup");

    QTest::newRow("another window activated and back") << false;
    QTest::newRow("popup menu opened and closed") << true;
}

void EntryTest::windowSwitchIsNoEntryOrExit()
{
    QFETCH(bool, popup);

    CellWindow w;
    FocusOutCounter focusOuts;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.cell->setFocus();
    w.cell->setCursorPosition(1);
    w.cell->installEventFilter(&focusOuts);

    if (popup) {
        QMenu menu(&w.window);
        menu.addAction("item");
        menu.popup(w.cell->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    } else {
        QWidget other;
        other.setGeometry(400, 0, 100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
    }

    QVERIFY(focusOuts.count > 0);
    QTRY_VERIFY(w.cell->hasFocus());
    QCOMPARE(w.enters, 1);
    QCOMPARE(w.exits, 0);
    QCOMPARE(w.cell->selectedText(), QString());
    QCOMPARE(w.cell->cursorPosition(), 1);
}

QTEST_MAIN(EntryTest)

#include "entry_test.moc"
