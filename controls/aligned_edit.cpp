#include "controls/aligned_edit.h"

#include "controls/colors.h"
#include "controls/key_char.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace koropon::controls {

namespace {

// QLineEdit's own default length, which it treats as unlimited.
constexpr int kNoLimit = 32767;

// Switching windows or opening a popup does not enter or leave the box.
bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Qt mirrors left and right by the direction of the text, not of the box, so
// the box's direction is applied here and the result pinned as absolute.
Qt::Alignment shownAlignment(TextAlignment alignment, Qt::LayoutDirection direction)
{
    const bool mirrored = direction == Qt::RightToLeft;
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (alignment == TextAlignment::LeftJustify)
        horizontal = mirrored ? Qt::AlignRight : Qt::AlignLeft;
    else if (alignment == TextAlignment::RightJustify)
        horizontal = mirrored ? Qt::AlignLeft : Qt::AlignRight;
    return horizontal | Qt::AlignAbsolute | Qt::AlignVCenter;
}

// Palette roles are looked up in the application's palette, not this box's
// own, which holds the resolved colours.
QPalette systemPalette() { return QApplication::palette(); }

// Unicode's mandatory breaks: LF, VT, FF, CR, NEL, LS and PS.
bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The entries of QLineEdit's standard menu that show a shortcut, by their
// untranslated labels.
struct MenuShortcut {
    const char* label;
    QKeySequence::StandardKey action;
};
constexpr MenuShortcut kMenuShortcuts[] = {
    {"&Undo", QKeySequence::Undo}, {"&Redo", QKeySequence::Redo},
    {"Cu&t", QKeySequence::Cut},   {"&Copy", QKeySequence::Copy},
    {"&Paste", QKeySequence::Paste}, {"Select All", QKeySequence::SelectAll},
};

// Key names stay as printed on the keys.
QString editingShortcut(QKeySequence::StandardKey action)
{
    return editingKey(QKeySequence::keyBindings(action)).toString(QKeySequence::PortableText);
}

} // namespace

AlignedEdit::AlignedEdit(QWidget* parent) : QLineEdit(parent)
{
    // Dropped text would be one more way in; the clipboard is the only one
    // that skips the character filter.
    setAcceptDrops(false);
    // Qt would give the focus to a press of any mouse button; mousePressEvent
    // gives it to the left and the right one only.
    setFocusPolicy(Qt::TabFocus);
    setAlignment(shownAlignment(alignment_, layoutDirection()));
    applyColors();
}

void AlignedEdit::setTextAlignment(TextAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    setAlignment(shownAlignment(value, layoutDirection()));
}

int AlignedEdit::maxChars() const
{
    return maxLength() == kNoLimit ? 0 : maxLength();
}

void AlignedEdit::setMaxChars(int value)
{
    setMaxLength(value > 0 ? value : kNoLimit);
}

void AlignedEdit::setColor(controls::Color value)
{
    if (value == color_)
        return;
    color_ = value;
    parentColor_ = false;
    applyColors();
}

void AlignedEdit::setFontColor(controls::Color value)
{
    if (value == fontColor_)
        return;
    fontColor_ = value;
    applyColors();
}

void AlignedEdit::setParentColor(bool value)
{
    if (value == parentColor_)
        return;
    parentColor_ = value;
    applyColors();
}

void AlignedEdit::setFlat(bool value)
{
    if (value == flat_)
        return;
    // The borrowed parent colour belongs to the flat look only.
    if (flat_ && !isEnabled())
        returnOwnColor();
    flat_ = value;
    if (flat_ && !isEnabled())
        borrowParentColor();
    update();
}

void AlignedEdit::setFocusBorder(bool value)
{
    if (value == focusBorder_)
        return;
    focusBorder_ = value;
    update();
}

void AlignedEdit::paintFlatFrame(QPainter& painter)
{
    const QPalette system = systemPalette();
    // The outermost pixels; drawRect reaches one pixel past right() and bottom().
    QRect ring = rect();
    const auto drawRing = [&](const QColor& colour) {
        painter.setPen(colour);
        painter.drawRect(ring.adjusted(0, 0, -1, -1));
        ring.adjust(1, 1, -1, -1);
    };
    if (focusBorder_ && (mouseOver_ || hasFocus())) {
        // A sunken edge: shadow along the top and left, light along the
        // bottom and right.
        painter.setPen(kLight.resolved(system));
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
        painter.setPen(kDark.resolved(system));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        ring.adjust(1, 1, -1, -1);
        drawRing(controls::kButton.resolved(system));
    } else {
        const QColor parentColour = parentBackground();
        drawRing(parentColour);
        drawRing(parentColour);
    }
    drawRing(controls::kBase.resolved(system));
}

void AlignedEdit::redrawFlatFrame()
{
    if (flat_)
        update();
}

bool AlignedEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl+letters are characters for the key filter to judge, not shortcuts
        // of the box or of the window.
        if (keyToChar(k->key(), k->modifiers(), k->text()) != 0) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void AlignedEdit::keyPressEvent(QKeyEvent* e)
{
    if (const char32_t key = keyToChar(e->key(), e->modifiers(), e->text()); key != 0) {
        typeCharacter(key, e);
        return;
    }
    // Text that comes with Alt, Meta or a Ctrl+digit is no character: the base
    // would type some of it, a character outside the BMP included.
    if (!e->text().isEmpty() && (e->text().front().isPrint() || e->text().front().isSurrogate())) {
        e->ignore();
        return;
    }
    if (moveAlongLine(e))
        return;
    if (e->matches(QKeySequence::Paste)) {
        pasteClipboard();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void AlignedEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Committed text comes without key presses; each character takes the
    // typed characters' way through the key filter. The preedit is not shown.
    const QString committed = e->commitString();
    for (const QChar c : committed) {
        if (const char16_t key = committedToChar(c); key != 0)
            typeCharacter(key, nullptr);
    }
    e->accept();
}

QVariant AlignedEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant AlignedEdit::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    // Input methods are turned away, so every key reaches keyPressEvent as it
    // is typed, whatever mode a Japanese input method is in: a composing one
    // would hide the digit until an Enter commits it, and swallow that Enter,
    // so the focus would stay. Qt's line edit says yes here on its own, which
    // is why neither WA_InputMethodEnabled nor digit-only hints stop the
    // composing. Text that is committed all the same (an on-screen keyboard)
    // still arrives through inputMethodEvent.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query, argument);
}

void AlignedEdit::typeCharacter(char32_t typed, QKeyEvent* e)
{
    const std::optional<char32_t> filtered = keyFilter_ ? keyFilter_(typed) : typed;
    if (!filtered)
        return;
    const char32_t key = *filtered;
    const bool editable = !isReadOnly();
    switch (key) {
    case 8:
        if (editable)
            backspace();
        return;
    // The Ctrl+letter editing commands that a character lets through.
    case 1:
        selectAll();
        return;
    case 3:
        copy();
        return;
    case 22:
        pasteClipboard();
        return;
    case 24:
        if (editable)
            cut();
        return;
    case 26:
        if (editable)
            undo();
        return;
    default:
        break;
    }
    if (key < 0x20 || key == 0x7F) {
        // Return, Escape and the like insert nothing; as with QLineEdit they
        // travel on to the window for its default and cancel buttons.
        if (e)
            e->ignore();
        return;
    }
    if (editable)
        insertWithinLimit(QString::fromUcs4(&key, 1));
}

void AlignedEdit::pasteClipboard()
{
    if (isReadOnly())
        return;
    QString text = QGuiApplication::clipboard()->text();
    // A single line keeps what comes before the first line break.
    text.truncate(std::find_if(text.cbegin(), text.cend(), isLineBreak) - text.cbegin());
    insertWithinLimit(text);
}

void AlignedEdit::insertWithinLimit(const QString& text)
{
    const qsizetype room = maxLength() - (this->text().size() - selectedText().size());
    qsizetype kept = std::clamp<qsizetype>(room, 0, text.size());
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept;
    // Nothing to insert and nothing to replace: the text stays as it is,
    // without a change signal.
    if (kept == 0 && !hasSelectedText())
        return;
    insert(text.left(kept));
}

bool AlignedEdit::moveAlongLine(QKeyEvent* e)
{
    if ((e->key() != Qt::Key_Up && e->key() != Qt::Key_Down)
        || (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    QKeyEvent along(e->type(), e->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                    e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                    e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count());
    QLineEdit::keyPressEvent(&along);
    e->setAccepted(along.isAccepted());
    return true;
}

void AlignedEdit::mousePressEvent(QMouseEvent* e)
{
    // Left and right presses enter the box (the right one for its menu); a
    // middle press leaves the focus, and the owner's highlight, where it is.
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        setFocus(Qt::MouseFocusReason);
    // Entered by this press: only the left button places the caret, any
    // other leaves the whole text selected, so that a paste from the menu
    // replaces it.
    if (std::exchange(enteredByPress_, false) && autoSelect_ && e->button() != Qt::LeftButton)
        selectAll();
    // The middle button would paste the X primary selection, which no key
    // filter sees; buttons other than left and right do nothing in the box.
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void AlignedEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void AlignedEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    adaptContextMenu(*menu);
    menu->popup(e->globalPos());
}

void AlignedEdit::adaptContextMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        const QString label = action->text().section(u'\t', 0, 0);
        for (const auto& [source, standardKey] : kMenuShortcuts) {
            if (label != QLineEdit::tr(source))
                continue;
            const QString shortcut = editingShortcut(standardKey);
            action->setText(shortcut.isEmpty() ? label : label + u'\t' + shortcut);
            if (standardKey == QKeySequence::Paste) {
                QObject::disconnect(action, nullptr, this, nullptr);
                connect(action, &QAction::triggered, this, [this] { pasteClipboard(); });
            }
        }
    }
}

void AlignedEdit::focusInEvent(QFocusEvent* e)
{
    const bool hadSelection = hasSelectedText();
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(e);
    // The base selects on Tab whatever autoSelect says.
    if (!autoSelect_ && !hadSelection && hasSelectedText())
        setCursorPosition(caret);
    redrawFlatFrame();
    // Coming back to the window returns the focus to the box it never left.
    if (isWindowSwitch(e->reason()) && entered_)
        return;
    entered_ = true;
    // The window hears of the entry before this event (CurrentControl), so
    // a caret its handler sets gives way to the selection. A mouse press
    // leaves it to the button pressed (mousePressEvent).
    if (e->reason() == Qt::MouseFocusReason)
        enteredByPress_ = true;
    else if (autoSelect_)
        selectAll();
}

void AlignedEdit::focusOutEvent(QFocusEvent* e)
{
    enteredByPress_ = false;
    QLineEdit::focusOutEvent(e);
    redrawFlatFrame();
    // The window going inactive keeps the box entered.
    if (!isWindowSwitch(e->reason()))
        entered_ = false;
}

void AlignedEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!flat_)
        return;
    QPainter painter(this);
    paintFlatFrame(painter);
}

void AlignedEdit::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    if (!isEnabled())
        return;
    mouseOver_ = true;
    redrawFlatFrame();
}

void AlignedEdit::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    if (!isEnabled())
        return;
    mouseOver_ = false;
    redrawFlatFrame();
}

void AlignedEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        setAlignment(shownAlignment(alignment_, layoutDirection()));
    if (e->type() != QEvent::EnabledChange || !flat_)
        return;
    if (isEnabled())
        returnOwnColor();
    else
        borrowParentColor();
}

void AlignedEdit::borrowParentColor()
{
    savedColor_ = color_;
    savedParentColor_ = parentColor_;
    setParentColor(true);
}

void AlignedEdit::returnOwnColor()
{
    setColor(savedColor_);
    setParentColor(savedParentColor_);
}

QColor AlignedEdit::parentBackground() const
{
    const QWidget* parent = parentWidget();
    return parent ? parent->palette().color(parent->backgroundRole())
                  : controls::kButton.resolved(systemPalette());
}

void AlignedEdit::applyColors()
{
    const QPalette system = systemPalette();
    QPalette own = palette();
    own.setColor(QPalette::Base, parentColor_ ? parentBackground() : color_.resolved(system));
    own.setColor(QPalette::Text, fontColor_.resolved(system));
    setPalette(own);
    update();
}

} // namespace koropon::controls
