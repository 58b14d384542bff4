// Which character each key press and each committed input-method character
// hands to the character filter.
#include "controls/key_char.h"

#include <QTest>

using namespace koropon;
using namespace koropon::controls;

class KeyCharTest : public QObject {
    Q_OBJECT

private slots:
    void keyGivesTheCharacterThePlatformTypes_data();
    void keyGivesTheCharacterThePlatformTypes();
    void menuOffersOnlyAnEditingKey_data();
    void menuOffersOnlyAnEditingKey();
    void committedTextCountsFullWidthDigitsAsDigits_data();
    void committedTextCountsFullWidthDigitsAsDigits();
};

void KeyCharTest::keyGivesTheCharacterThePlatformTypes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;

    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << int('5');
    QTest::newRow("keypad digit") << int(Qt::Key_5) << keypad << "5" << int('5');
    QTest::newRow("letter") << int(Qt::Key_A) << none << "a" << int('a');
    QTest::newRow("shifted letter") << int(Qt::Key_A) << shift << "A" << int('A');
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << int(' ');
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-" << int('-');
    QTest::newRow("return") << int(Qt::Key_Return) << none << "\r" << 13;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << keypad << "\r" << 13;
    QTest::newRow("shift+return") << int(Qt::Key_Return) << shift << "\r" << 13;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << ctrl << "\r" << 10;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    QTest::newRow("ctrl+backspace") << int(Qt::Key_Backspace) << ctrl << "" << 127;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << 27;
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << ctrl << "\t" << 9;
    QTest::newRow("tab moves the focus") << int(Qt::Key_Tab) << none << "\t" << 0;
    QTest::newRow("shift+tab moves the focus") << int(Qt::Key_Backtab) << shift << "" << 0;
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << "\x01" << 1;
    QTest::newRow("ctrl+c") << int(Qt::Key_C) << ctrl << "" << 3;
    QTest::newRow("ctrl+h") << int(Qt::Key_H) << ctrl << "h" << 8;
    QTest::newRow("ctrl+m") << int(Qt::Key_M) << ctrl << "" << 13;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << ctrl << "\x16" << 22;
    QTest::newRow("ctrl+shift+v") << int(Qt::Key_V) << (ctrl | shift) << "" << 22;
    QTest::newRow("ctrl+x") << int(Qt::Key_X) << ctrl << "" << 24;
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << "" << 26;
    QTest::newRow("ctrl+digit") << int(Qt::Key_1) << ctrl << "1" << 0;
    QTest::newRow("alt+letter") << int(Qt::Key_A) << alt << "a" << 0;
    QTest::newRow("alt+digit") << int(Qt::Key_1) << alt << "1" << 0;
    QTest::newRow("ctrl+alt+letter") << int(Qt::Key_V) << (ctrl | alt) << "" << 0;
    QTest::newRow("delete") << int(Qt::Key_Delete) << none << "\x7f" << 0;
    QTest::newRow("shift+delete") << int(Qt::Key_Delete) << shift << "" << 0;
    QTest::newRow("left") << int(Qt::Key_Left) << none << "" << 0;
    QTest::newRow("shift+right") << int(Qt::Key_Right) << shift << "" << 0;
    QTest::newRow("home") << int(Qt::Key_Home) << none << "" << 0;
    QTest::newRow("end") << int(Qt::Key_End) << none << "" << 0;
    QTest::newRow("insert") << int(Qt::Key_Insert) << none << "" << 0;
    QTest::newRow("shift+insert") << int(Qt::Key_Insert) << shift << "" << 0;
    QTest::newRow("ctrl+insert") << int(Qt::Key_Insert) << ctrl << "" << 0;
    QTest::newRow("function key") << int(Qt::Key_F2) << none << "" << 0;
    // Two UTF-16 units, one character: the filter gets all of it.
    QTest::newRow("emoji outside the BMP") << 0 << none << "\U0001F44D" << 0x1F44D;
    QTest::newRow("two characters are none") << int(Qt::Key_A) << none << "ab" << 0;
}

void KeyCharTest::keyGivesTheCharacterThePlatformTypes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, expected);

    QCOMPARE(int(keyToChar(key, modifiers, text)), expected);
}

void KeyCharTest::menuOffersOnlyAnEditingKey_data()
{
    QTest::addColumn<QString>("bindings");
    QTest::addColumn<QString>("shown");

    // The key bindings Qt gives the actions under X11 and under KDE.
    QTest::newRow("paste, x11") << "Ctrl+V, Ctrl+Shift+Ins, Shift+Ins, F18" << "Shift+Ins";
    QTest::newRow("paste, kde") << "Ctrl+V, Shift+Ins" << "Shift+Ins";
    QTest::newRow("cut") << "Ctrl+X, Shift+Del, F20" << "Shift+Del";
    QTest::newRow("copy") << "Ctrl+C, Ctrl+Ins, F16" << "Ctrl+Ins";
    QTest::newRow("undo, x11: only the Sun key") << "Ctrl+Z, F14" << "";
    QTest::newRow("undo, kde") << "Ctrl+Z, Alt+Backspace" << "Alt+Backspace";
    QTest::newRow("redo, x11") << "Ctrl+Shift+Z" << "";
    QTest::newRow("select all") << "Ctrl+A" << "";
}

void KeyCharTest::menuOffersOnlyAnEditingKey()
{
    QFETCH(QString, bindings);
    QFETCH(QString, shown);

    QList<QKeySequence> list;
    for (const QString& keys : bindings.split(QStringLiteral(", ")))
        list << QKeySequence::fromString(keys, QKeySequence::PortableText);

    QCOMPARE(editingKey(list).toString(QKeySequence::PortableText), shown);
}

void KeyCharTest::committedTextCountsFullWidthDigitsAsDigits_data()
{
    QTest::addColumn<QChar>("committed");
    QTest::addColumn<int>("expected");

    QTest::newRow("full-width zero") << QChar(u'０') << int('0');
    QTest::newRow("full-width nine") << QChar(u'９') << int('9');
    QTest::newRow("full-width slash before zero") << QChar(u'／') << 0;
    QTest::newRow("full-width colon after nine") << QChar(u'：') << 0;
    QTest::newRow("full-width letter") << QChar(u'ａ') << 0;
    QTest::newRow("hiragana") << QChar(u'あ') << 0;
    QTest::newRow("ascii digit") << QChar(u'7') << int('7');
    QTest::newRow("ascii letter") << QChar(u'a') << int('a');
    QTest::newRow("line feed") << QChar(u'\n') << 0;
    QTest::newRow("delete") << QChar(u'\x7f') << 0;
}

void KeyCharTest::committedTextCountsFullWidthDigitsAsDigits()
{
    QFETCH(QChar, committed);
    QFETCH(int, expected);

    QCOMPARE(int(committedToChar(committed)), expected);
}

QTEST_MAIN(KeyCharTest)

#include "key_char_test.moc"
