#include "controls/key_char.h"

#include <bit>

namespace koropon::controls {

char32_t keyToChar(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? U'\n' : kReturnChar;
    case Qt::Key_Backspace:
        return ctrl ? 127 : kBackspaceChar;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return ctrl ? 9 : 0;
    default:
        break;
    }
    if (ctrl)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? char32_t(key - Qt::Key_A + 1) : 0;
    const QList<uint> characters = text.toUcs4();
    if (characters.size() == 1 && QChar::isPrint(characters.front()))
        return characters.front();
    return 0;
}

QKeySequence editingKey(const QList<QKeySequence>& bindings)
{
    QKeySequence best;
    int bestModifiers = 0;
    for (const QKeySequence& keys : bindings) {
        const QKeyCombination first = keys[0];
        if (keyToChar(first.key(), first.keyboardModifiers(), QString()) != 0
            || (first.key() >= Qt::Key_F13 && first.key() <= Qt::Key_F35))
            continue;
        const int modifiers = std::popcount(uint(first.keyboardModifiers().toInt()));
        if (best.isEmpty() || modifiers < bestModifiers) {
            best = keys;
            bestModifiers = modifiers;
        }
    }
    return best;
}

char16_t committedToChar(QChar c)
{
    constexpr char16_t kFullWidthZero = u'\uFF10';
    const char16_t u = c.unicode();
    if (u >= kFullWidthZero && u <= kFullWidthZero + 9)
        return char16_t(u'0' + (u - kFullWidthZero));
    if (u >= 0x20 && u < 0x7F)
        return u;
    return 0;
}

} // namespace koropon::controls
