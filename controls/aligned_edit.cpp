#include "controls/aligned_edit.h"

#include "controls/color_qt.h"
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
#include <exception>
#include <utility>

namespace {

// QLineEdit's own default length, which it treats as unlimited.
constexpr int kNoLimit = 32767;

// Handlers belong to the window, but an exception must not unwind through
// Qt's event dispatch: it ends the handler here and is logged.
template <class Handler>
bool RunHandler(const char* name, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        qCritical("%s failed: %s", name, e.what());
    } catch (...) {
        qCritical("%s failed", name);
    }
    return false;
}

// Switching windows or opening a popup does not enter or leave the box.
bool IsWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Qt mirrors left and right by the direction of the text, not of the box, so
// the box's direction is applied here and the result pinned as absolute.
Qt::Alignment ShownAlignment(TAlignment alignment, Qt::LayoutDirection direction)
{
    const bool mirrored = direction == Qt::RightToLeft;
    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (alignment == taLeftJustify)
        horizontal = mirrored ? Qt::AlignRight : Qt::AlignLeft;
    else if (alignment == taRightJustify)
        horizontal = mirrored ? Qt::AlignLeft : Qt::AlignRight;
    return horizontal | Qt::AlignAbsolute | Qt::AlignVCenter;
}

// System colours are the application's, not this box's own palette, which
// holds the resolved ones.
QPalette SystemPalette() { return QApplication::palette(); }

// Unicode's mandatory breaks: LF, VT, FF, CR, NEL, LS and PS.
bool IsLineBreak(QChar c)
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
QString EditingShortcut(QKeySequence::StandardKey action)
{
    return EditingKey(QKeySequence::keyBindings(action)).toString(QKeySequence::PortableText);
}

} // namespace

TCustomAlignedEdit::TCustomAlignedEdit(QWidget* parent) : QLineEdit(parent)
{
    // Dropped text would be one more way in; the clipboard is the only one
    // that skips the character filter.
    setAcceptDrops(false);
    setAlignment(ShownAlignment(m_alignment, layoutDirection()));
    ApplyColors();
}

void TCustomAlignedEdit::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    setAlignment(ShownAlignment(value, layoutDirection()));
}

int TCustomAlignedEdit::MaxLength() const
{
    return maxLength() == kNoLimit ? 0 : maxLength();
}

void TCustomAlignedEdit::SetMaxLength(int value)
{
    setMaxLength(value > 0 ? value : kNoLimit);
}

void TCustomAlignedEdit::SetColor(drill::TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    m_parentColor = false;
    ApplyColors();
}

void TCustomAlignedEdit::SetFontColor(drill::TColor value)
{
    if (value == m_fontColor)
        return;
    m_fontColor = value;
    ApplyColors();
}

void TCustomAlignedEdit::SetParentColor(bool value)
{
    if (value == m_parentColor)
        return;
    m_parentColor = value;
    ApplyColors();
}

void TCustomAlignedEdit::SetFlat(bool value)
{
    if (value == m_flat)
        return;
    // The borrowed parent colour belongs to the flat look only.
    if (m_flat && !isEnabled())
        ReturnOwnColor();
    m_flat = value;
    if (m_flat && !isEnabled())
        BorrowParentColor();
    update();
}

void TCustomAlignedEdit::SetFocusBorder(bool value)
{
    if (value == m_focusBorder)
        return;
    m_focusBorder = value;
    update();
}

void TCustomAlignedEdit::PaintFlatFrame(QPainter& painter)
{
    const QPalette system = SystemPalette();
    // The outermost pixels; drawRect reaches one pixel past right() and bottom().
    QRect ring = rect();
    const auto drawRing = [&](const QColor& colour) {
        painter.setPen(colour);
        painter.drawRect(ring.adjusted(0, 0, -1, -1));
        ring.adjust(1, 1, -1, -1);
    };
    if (m_focusBorder && (m_mouseOver || hasFocus())) {
        // A sunken edge: shadow along the top and left, light along the
        // bottom and right.
        painter.setPen(ToQColor(clBtnHighlight, system));
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
        painter.setPen(ToQColor(clBtnShadow, system));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        ring.adjust(1, 1, -1, -1);
        drawRing(ToQColor(drill::clBtnFace, system));
    } else {
        const QColor parentColour = ParentBackground();
        drawRing(parentColour);
        drawRing(parentColour);
    }
    drawRing(ToQColor(drill::clWindow, system));
}

void TCustomAlignedEdit::RedrawFlatFrame()
{
    if (m_flat)
        update();
}

bool TCustomAlignedEdit::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl+letters are characters for OnKeyPress to judge, not shortcuts
        // of the box or of the window.
        if (KeyToChar(k->key(), k->modifiers(), k->text()) != 0) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TCustomAlignedEdit::keyPressEvent(QKeyEvent* e)
{
    if (const char32_t key = KeyToChar(e->key(), e->modifiers(), e->text()); key != 0) {
        TypeCharacter(key, e);
        return;
    }
    // Text that comes with Alt, Meta or a Ctrl+digit is no character: the base
    // would type some of it, a character outside the BMP included.
    if (!e->text().isEmpty() && (e->text().front().isPrint() || e->text().front().isSurrogate())) {
        e->ignore();
        return;
    }
    if (MoveAlongLine(e))
        return;
    if (e->matches(QKeySequence::Paste)) {
        PasteClipboard();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomAlignedEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Committed text comes without key presses; each character takes the
    // typed characters' way through OnKeyPress. The preedit is not shown.
    const QString committed = e->commitString();
    for (const QChar c : committed) {
        if (const char16_t key = CommittedToChar(c); key != 0)
            TypeCharacter(key, nullptr);
    }
    e->accept();
}

QVariant TCustomAlignedEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant TCustomAlignedEdit::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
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

void TCustomAlignedEdit::TypeCharacter(char32_t key, QKeyEvent* e)
{
    if (OnKeyPress && !RunHandler("OnKeyPress", [&] { OnKeyPress(this, key); }))
        key = 0;
    const bool editable = !isReadOnly();
    switch (key) {
    case 0:
        return;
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
        PasteClipboard();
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
        InsertWithinLimit(QString::fromUcs4(&key, 1));
}

void TCustomAlignedEdit::PasteClipboard()
{
    if (isReadOnly())
        return;
    QString text = QGuiApplication::clipboard()->text();
    // A single line keeps what comes before the first line break.
    text.truncate(std::find_if(text.cbegin(), text.cend(), IsLineBreak) - text.cbegin());
    InsertWithinLimit(text);
}

void TCustomAlignedEdit::InsertWithinLimit(const QString& text)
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

bool TCustomAlignedEdit::MoveAlongLine(QKeyEvent* e)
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

void TCustomAlignedEdit::mousePressEvent(QMouseEvent* e)
{
    // Entered by this press: only the left button places the caret, any
    // other leaves the whole text selected, so that a paste from the menu
    // replaces it.
    if (std::exchange(m_enteredByPress, false) && m_autoSelect && e->button() != Qt::LeftButton)
        selectAll();
    // The middle button would paste the X primary selection, which no key
    // filter sees; buttons other than left and right do nothing in the box.
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TCustomAlignedEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TCustomAlignedEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    AdaptContextMenu(*menu);
    menu->popup(e->globalPos());
}

void TCustomAlignedEdit::AdaptContextMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        const QString label = action->text().section(u'\t', 0, 0);
        for (const auto& [source, standardKey] : kMenuShortcuts) {
            if (label != QLineEdit::tr(source))
                continue;
            const QString shortcut = EditingShortcut(standardKey);
            action->setText(shortcut.isEmpty() ? label : label + u'\t' + shortcut);
            if (standardKey == QKeySequence::Paste) {
                QObject::disconnect(action, nullptr, this, nullptr);
                connect(action, &QAction::triggered, this, [this] { PasteClipboard(); });
            }
        }
    }
}

void TCustomAlignedEdit::focusInEvent(QFocusEvent* e)
{
    const bool hadSelection = hasSelectedText();
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(e);
    // The base selects on Tab whatever AutoSelect says.
    if (!m_autoSelect && !hadSelection && hasSelectedText())
        setCursorPosition(caret);
    RedrawFlatFrame();
    // Coming back to the window returns the focus to the box it never left.
    if (IsWindowSwitch(e->reason()) && m_entered)
        return;
    m_entered = true;
    if (OnEnter && !RunHandler("OnEnter", [&] { OnEnter(this); }))
        return;
    // After OnEnter, so that a caret it sets gives way to the selection. A
    // mouse press leaves it to the button pressed (mousePressEvent).
    if (e->reason() == Qt::MouseFocusReason)
        m_enteredByPress = true;
    else if (m_autoSelect)
        selectAll();
}

void TCustomAlignedEdit::focusOutEvent(QFocusEvent* e)
{
    m_enteredByPress = false;
    QLineEdit::focusOutEvent(e);
    RedrawFlatFrame();
    // The window going inactive keeps the box entered, and its owner's
    // highlight with it.
    if (IsWindowSwitch(e->reason()) || !m_entered)
        return;
    m_entered = false;
    if (OnExit)
        RunHandler("OnExit", [&] { OnExit(this); });
}

void TCustomAlignedEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!m_flat)
        return;
    QPainter painter(this);
    PaintFlatFrame(painter);
}

void TCustomAlignedEdit::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    if (!isEnabled())
        return;
    m_mouseOver = true;
    RedrawFlatFrame();
}

void TCustomAlignedEdit::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    if (!isEnabled())
        return;
    m_mouseOver = false;
    RedrawFlatFrame();
}

void TCustomAlignedEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        setAlignment(ShownAlignment(m_alignment, layoutDirection()));
    if (e->type() != QEvent::EnabledChange || !m_flat)
        return;
    if (isEnabled())
        ReturnOwnColor();
    else
        BorrowParentColor();
}

void TCustomAlignedEdit::BorrowParentColor()
{
    m_savedColor = m_color;
    m_savedParentColor = m_parentColor;
    SetParentColor(true);
}

void TCustomAlignedEdit::ReturnOwnColor()
{
    SetColor(m_savedColor);
    SetParentColor(m_savedParentColor);
}

QColor TCustomAlignedEdit::ParentBackground() const
{
    const QWidget* parent = parentWidget();
    return parent ? parent->palette().color(parent->backgroundRole())
                  : ToQColor(drill::clBtnFace, SystemPalette());
}

void TCustomAlignedEdit::ApplyColors()
{
    const QPalette system = SystemPalette();
    QPalette own = palette();
    own.setColor(QPalette::Base, m_parentColor ? ParentBackground() : ToQColor(m_color, system));
    own.setColor(QPalette::Text, ToQColor(m_fontColor, system));
    setPalette(own);
    update();
}
