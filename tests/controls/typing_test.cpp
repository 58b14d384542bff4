// What reaches the character filter, and what the box does with what the
// filter leaves: the two-character limit, backspace, discarded and replaced
// keys, the clipboard, window shortcuts and input-method text.
#include "controls/aligned_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <initializer_list>

using namespace koropon;
using namespace koropon::controls;

namespace {

enum class Filter {
    Digits,      // digits and backspace pass, everything else is discarded
    PassAll,
    DiscardAll,
    ToSeven,     // every character becomes '7'
};

QString chars(std::initializer_list<char16_t> keys)
{
    QString s;
    for (const char16_t k : keys)
        s += QChar(k);
    return s;
}

QTestEventList keyEvents(std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys)
{
    QTestEventList list;
    for (const auto& [key, modifiers] : keys)
        list.addKeyClick(key, modifiers);
    return list;
}

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;

constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

// An answer cell alone in an active window, limited to two characters, with
// `filter` as its character handler; `seen` records what the handler got.
struct TypingWindow {
    QWidget window;
    AlignedEdit* cell = new AlignedEdit(&window);
    QString seen;

    explicit TypingWindow(Filter filter)
    {
        cell->setGeometry(0, 0, 80, 75);
        cell->setMaxChars(2);
        cell->setKeyFilter([this, filter](char32_t key) -> std::optional<char32_t> {
            seen += QString::fromUcs4(&key, 1);
            switch (filter) {
            case Filter::Digits:
                if (!(key >= u'0' && key <= u'9') && key != 8)
                    return std::nullopt;
                return key;
            case Filter::PassAll:
                return key;
            case Filter::DiscardAll:
                return std::nullopt;
            case Filter::ToSeven:
                return u'7';
            }
            return std::nullopt;
        });
    }

    // Shows the window and enters the cell, which selects its text.
    bool start(const QString& text)
    {
        cell->setText(text);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        cell->setFocus();
        return cell->hasFocus();
    }
};

} // namespace

class TypingTest : public QObject {
    Q_OBJECT

private slots:
    void keysGoThroughFilterThenBox_data();
    void keysGoThroughFilterThenBox();
    void ctrlLetterIsCharacterWhileAltLetterStaysWindowShortcut_data();
    void ctrlLetterIsCharacterWhileAltLetterStaysWindowShortcut();
    void enterReachesDefaultButtonOnlyWhenFilterLetsItThrough_data();
    void enterReachesDefaultButtonOnlyWhenFilterLetsItThrough();
    void characterOutsideBmpIsOneWholeCharacter_data();
    void characterOutsideBmpIsOneWholeCharacter();
    void pasteKeepsFirstLineAndWholeCharacters_data();
    void pasteKeepsFirstLineAndWholeCharacters();
    void committedTextIsTypedThroughFilter_data();
    void committedTextIsTypedThroughFilter();
    void maxLengthZeroMeansNoLimit();
    void inputMethodIsTurnedAwayWhicheverWayItAsks_data();
    void inputMethodIsTurnedAwayWhicheverWayItAsks();
};

void TypingTest::keysGoThroughFilterThenBox_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("seen");

    const auto end = std::pair{Qt::Key_End, none};
    QTest::newRow("third digit refused")
        << Filter::Digits << "" << keyEvents({{Qt::Key_1, none}, {Qt::Key_2, none}, {Qt::Key_3, none}})
        << "12" << chars({'1', '2', '3'});
    QTest::newRow("digit replaces entry selection")
        << Filter::Digits << "12" << keyEvents({{Qt::Key_5, none}}) << "5" << chars({'5'});
    QTest::newRow("backspace deletes selection")
        << Filter::Digits << "12" << keyEvents({{Qt::Key_Backspace, none}}) << "" << chars({8});
    QTest::newRow("backspace deletes before caret")
        << Filter::Digits << "12" << keyEvents({end, {Qt::Key_Backspace, none}}) << "1" << chars({8});
    QTest::newRow("ctrl+h acts as backspace")
        << Filter::Digits << "12" << keyEvents({end, {Qt::Key_H, ctrl}}) << "1" << chars({8});
    QTest::newRow("letter, space, minus, escape discarded")
        << Filter::Digits << "1"
        << keyEvents({end, {Qt::Key_A, none}, {Qt::Key_Space, none}, {Qt::Key_Minus, none},
                 {Qt::Key_Escape, none}})
        << "1" << chars({'a', ' ', '-', 27});
    QTest::newRow("enter and ctrl+enter insert nothing")
        << Filter::PassAll << "1" << keyEvents({end, {Qt::Key_Return, none}, {Qt::Key_Return, ctrl}})
        << "1" << chars({13, 10});
    QTest::newRow("ctrl+v discarded pastes nothing")
        << Filter::Digits << "" << keyEvents({{Qt::Key_V, ctrl}}) << "" << chars({22});
    QTest::newRow("ctrl+v let through pastes")
        << Filter::PassAll << "" << keyEvents({{Qt::Key_V, ctrl}}) << "34" << chars({22});
    QTest::newRow("shift+insert pastes unfiltered within limit")
        << Filter::Digits << "" << keyEvents({{Qt::Key_Insert, Qt::ShiftModifier}}) << "34" << QString();
    QTest::newRow("delete is an editing key")
        << Filter::Digits << "12" << keyEvents({{Qt::Key_Home, none}, {Qt::Key_Delete, none}}) << "2"
        << QString();
    QTest::newRow("alt+letter reaches neither filter nor box")
        << Filter::PassAll << "1" << keyEvents({end, {Qt::Key_A, Qt::AltModifier}}) << "1" << QString();
    QTest::newRow("discarded keys change nothing")
        << Filter::DiscardAll << "12"
        << keyEvents({end, {Qt::Key_3, none}, {Qt::Key_Backspace, none}, {Qt::Key_V, ctrl}}) << "12"
        << chars({'3', 8, 22});
    QTest::newRow("replaced key inserted instead")
        << Filter::ToSeven << "" << keyEvents({{Qt::Key_A, none}}) << "7" << chars({'a'});
    // A single line: Up goes left and Down right, Shift selecting as it goes.
    const auto home = std::pair{Qt::Key_Home, none};
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("up moves the caret left")
        << Filter::Digits << "1" << keyEvents({end, {Qt::Key_Up, none}, {Qt::Key_5, none}}) << "51"
        << chars({'5'});
    QTest::newRow("down moves the caret right")
        << Filter::Digits << "1" << keyEvents({home, {Qt::Key_Down, none}, {Qt::Key_5, none}}) << "15"
        << chars({'5'});
    QTest::newRow("shift+up selects to the left")
        << Filter::Digits << "12" << keyEvents({end, {Qt::Key_Up, shift}, {Qt::Key_5, none}}) << "15"
        << chars({'5'});
    QTest::newRow("shift+down selects to the right")
        << Filter::Digits << "12" << keyEvents({home, {Qt::Key_Down, shift}, {Qt::Key_5, none}}) << "52"
        << chars({'5'});
}

void TypingTest::keysGoThroughFilterThenBox()
{
    QFETCH(Filter, filter);
    QFETCH(QString, initial);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    QFETCH(QString, seen);

    QGuiApplication::clipboard()->setText("345");
    TypingWindow w(filter);
    QVERIFY(w.start(initial));

    keys.simulate(w.cell);

    QCOMPARE(w.cell->text(), expected);
    QCOMPARE(w.seen, seen);
}

void TypingTest::ctrlLetterIsCharacterWhileAltLetterStaysWindowShortcut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("triggered");
    QTest::addColumn<QString>("seen");

    QTest::newRow("ctrl+b goes to the filter") << int(Qt::Key_B) << ctrl << false << chars({2});
    QTest::newRow("alt+g goes to the window")
        << int(Qt::Key_G) << Qt::KeyboardModifiers(Qt::AltModifier) << true << QString();
}

void TypingTest::ctrlLetterIsCharacterWhileAltLetterStaysWindowShortcut()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, triggered);
    QFETCH(QString, seen);

    TypingWindow w(Filter::Digits);
    QAction action(&w.window);
    action.setShortcut(QKeyCombination(modifiers, Qt::Key(key)));
    w.window.addAction(&action);
    QSignalSpy spy(&action, &QAction::triggered);
    QVERIFY(w.start("1"));

    QTest::keyClick(w.cell, Qt::Key(key), modifiers);

    QCOMPARE(spy.count() == 1, triggered);
    QCOMPARE(w.seen, seen);
    QCOMPARE(w.cell->text(), "1");
}

void TypingTest::enterReachesDefaultButtonOnlyWhenFilterLetsItThrough_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<bool>("clicked");

    QTest::newRow("discarded") << Filter::Digits << false;
    QTest::newRow("let through") << Filter::PassAll << true;
}

void TypingTest::enterReachesDefaultButtonOnlyWhenFilterLetsItThrough()
{
    QFETCH(Filter, filter);
    QFETCH(bool, clicked);

    TypingWindow w(filter);
    QDialog dialog;
    w.cell->setParent(&dialog);
    auto* button = new QPushButton("OK", &dialog);
    button->setGeometry(100, 0, 80, 30);
    button->setDefault(true);
    QSignalSpy clicks(button, &QPushButton::clicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    w.cell->setFocus();

    QTest::keyClick(w.cell, Qt::Key_Return);

    QCOMPARE(w.seen, chars({13}));
    QCOMPARE(clicks.count() == 1, clicked);
}

void TypingTest::characterOutsideBmpIsOneWholeCharacter_data()
{
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("seen");

    const QString emoji = QStringLiteral("\U0001F44D");
    QTest::newRow("discarded by the digit filter") << Filter::Digits << none << "" << "" << emoji;
    QTest::newRow("discarded after a digit") << Filter::Digits << none << "1" << "1" << emoji;
    QTest::newRow("let through, fits whole") << Filter::PassAll << none << "" << emoji << emoji;
    QTest::newRow("let through, refused whole by the limit")
        << Filter::PassAll << none << "1" << "1" << emoji;
    QTest::newRow("with alt, reaches neither filter nor box")
        << Filter::PassAll << Qt::KeyboardModifiers(Qt::AltModifier) << "" << "" << QString();
}

// X delivers such a key with no Qt key code and a surrogate pair for text.
void TypingTest::characterOutsideBmpIsOneWholeCharacter()
{
    QFETCH(Filter, filter);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, initial);
    QFETCH(QString, expected);
    QFETCH(QString, seen);

    TypingWindow w(filter);
    QVERIFY(w.start(initial));
    QTest::keyClick(w.cell, Qt::Key_End);

    QTest::sendKeyEvent(QTest::Click, w.cell, Qt::Key_unknown, QStringLiteral("\U0001F44D"),
                        modifiers);

    QCOMPARE(w.seen, seen);
    QCOMPARE(w.cell->text(), expected);
}

void TypingTest::pasteKeepsFirstLineAndWholeCharacters_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("expected");

    // Entering selects the initial text; End puts the caret after it.
    struct Case {
        const char* name;
        const char* clipboard;
        const char* initial;
        const char* expected;
    };
    const Case cases[] = {
        {"line feed ends the paste", "3\n4", "", "3"},
        {"carriage return ends the paste", "5\r\n6", "", "5"},
        {"line separator ends the paste", "8\u20289", "", "8"},
        {"line break first pastes nothing", "\n45", "", ""},
        {"surrogate pair fits whole", "\U0001F44D", "", "\U0001F44D"},
        {"surrogate pair beyond the limit dropped whole", "1\U0001F44D", "", "1"},
        {"surrogate pair does not fit after a digit", "\U0001F44D", "7", "7"},
    };
    for (const Case& c : cases) {
        for (const bool byMenu : {false, true}) {
            QTest::addRow("%s, %s", c.name, byMenu ? "menu" : "shift+insert")
                << byMenu << QString::fromUtf8(c.clipboard) << QString::fromUtf8(c.initial)
                << QString::fromUtf8(c.expected);
        }
    }
}

void TypingTest::pasteKeepsFirstLineAndWholeCharacters()
{
    QFETCH(bool, byMenu);
    QFETCH(QString, clipboard);
    QFETCH(QString, initial);
    QFETCH(QString, expected);

    QGuiApplication::clipboard()->setText(clipboard);
    TypingWindow w(Filter::Digits);
    QVERIFY(w.start(initial));
    QTest::keyClick(w.cell, Qt::Key_End);

    if (byMenu) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                w.cell->mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(w.cell, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else {
        QTest::keyClick(w.cell, Qt::Key_Insert, Qt::ShiftModifier);
    }

    QCOMPARE(w.cell->text(), expected);
    QVERIFY(w.seen.isEmpty());
}

void TypingTest::committedTextIsTypedThroughFilter_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("seen");

    QTest::newRow("full-width digits") << "" << "１２" << "12" << "12";
    QTest::newRow("full-width digits beyond limit") << "" << "１２３" << "12" << "123";
    QTest::newRow("ascii digit") << "" << "7" << "7" << "7";
    QTest::newRow("ascii letter filtered") << "" << "a" << "" << "a";
    QTest::newRow("kana and full-width letter dropped") << "" << "ａあ４" << "4" << "4";
    QTest::newRow("preedit alone changes nothing") << "に" << "" << "" << "";
}

void TypingTest::committedTextIsTypedThroughFilter()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, expected);
    QFETCH(QString, seen);

    TypingWindow w(Filter::Digits);
    QVERIFY(w.start(""));
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);

    QCoreApplication::sendEvent(w.cell, &event);

    QCOMPARE(w.cell->text(), expected);
    QCOMPARE(w.seen, seen);
}

void TypingTest::maxLengthZeroMeansNoLimit()
{
    TypingWindow w(Filter::Digits);
    w.cell->setMaxChars(0);
    QVERIFY(w.start(""));

    QTest::keyClicks(w.cell, "1234");

    QCOMPARE(w.cell->maxChars(), 0);
    QCOMPARE(w.cell->text(), "1234");
}

// The ways an input method plugin learns what the focused box wants.
enum class ImRoute {
    Virtual,      // QWidget::inputMethodQuery
    QueryEvent,   // a QInputMethodQueryEvent sent to the box
    FocusObject,  // QInputMethod::queryFocusObject, the invokable overload
};

void TypingTest::inputMethodIsTurnedAwayWhicheverWayItAsks_data()
{
    QTest::addColumn<ImRoute>("route");
    QTest::addColumn<int>("query");
    QTest::addColumn<QVariant>("expected");

    const int enabled = Qt::ImEnabled;
    const int limit = Qt::ImMaximumTextLength;
    QTest::newRow("enabled, asked directly") << ImRoute::Virtual << enabled << QVariant(false);
    QTest::newRow("enabled, by query event") << ImRoute::QueryEvent << enabled << QVariant(false);
    QTest::newRow("enabled, by focus object") << ImRoute::FocusObject << enabled << QVariant(false);
    // Only the yes-or-no changes: other questions keep the line edit's answers.
    QTest::newRow("length limit, by query event") << ImRoute::QueryEvent << limit << QVariant(2);
    QTest::newRow("length limit, by focus object") << ImRoute::FocusObject << limit << QVariant(2);
}

void TypingTest::inputMethodIsTurnedAwayWhicheverWayItAsks()
{
    QFETCH(ImRoute, route);
    QFETCH(int, query);
    QFETCH(QVariant, expected);

    TypingWindow w(Filter::Digits);
    QVERIFY(w.start(""));
    QCOMPARE(QGuiApplication::focusObject(), static_cast<QObject*>(w.cell));
    const auto q = Qt::InputMethodQuery(query);

    QVariant answer;
    switch (route) {
    case ImRoute::Virtual:
        answer = static_cast<QWidget*>(w.cell)->inputMethodQuery(q);
        break;
    case ImRoute::QueryEvent: {
        QInputMethodQueryEvent event(q);
        QCoreApplication::sendEvent(w.cell, &event);
        answer = event.value(q);
        break;
    }
    case ImRoute::FocusObject:
        answer = QInputMethod::queryFocusObject(q, QVariant());
        break;
    }

    QCOMPARE(answer, expected);
}

QTEST_MAIN(TypingTest)

#include "typing_test.moc"
