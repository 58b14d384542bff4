// Which character a key press or an input method's text delivers to a text
// box's character handler. 0 means "no character": the key is an editing
// key, a dialog key or a mnemonic, and the character handler never sees it.
#pragma once

#include <QChar>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <Qt>

namespace koropon::controls {

// Decided by the key first and the text second, so that control characters
// come out the same whatever text the platform attaches to them:
// Return/Enter 13 (with Ctrl 10), Backspace 8 (with Ctrl 127), Escape 27,
// Ctrl+Tab 9, Ctrl+letter 1..26, else the single printable character of
// `text`, taken whole: one outside the Basic Multilingual Plane arrives as a
// surrogate pair, two UTF-16 units. Anything with Alt or Meta belongs to the
// window, and plain Tab and Backtab move the focus.
char32_t keyToChar(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The characters of Return and Backspace, as a key filter sees them.
inline constexpr char32_t kReturnChar = U'\r';
inline constexpr char32_t kBackspaceChar = U'\b';

// One character of text that an input method commits. Full-width digits
// count as the digits they show, since that is what a learner typing with a
// Japanese input method switched on means; printable ASCII is taken as typed;
// everything else gives 0 and is dropped.
char16_t committedToChar(QChar c);

// Of a platform's keys for one editing action, the one to show beside it in a
// text box's menu, or an empty sequence. Keys that make a character (Ctrl+V,
// Ctrl+Z, Ctrl+A) go to the character handler, which may discard them, so
// they are not offered; nor function keys above F12, which a PC keyboard does
// not have. Of the rest, the one with the fewest modifiers (Shift+Ins before
// Ctrl+Shift+Ins), the first of equals.
QKeySequence editingKey(const QList<QKeySequence>& bindings);

} // namespace koropon::controls
