// A single-line text box with left, right or centred text, select-all on
// entry, a per-character filter and run-time colours; every answer cell is
// one. The optional flat look draws its own frame that lights up under the
// pointer or with the focus.
#pragma once

#include "controls/colors.h"

#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;
class QPainter;

namespace koropon::controls {

enum class TextAlignment : std::uint8_t { LeftJustify = 0, RightJustify = 1, Center = 2 };

class AlignedEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit AlignedEdit(QWidget* parent = nullptr);

    // The rule every character passes before the box applies it: a
    // character in, the character to apply out (the same or another), or
    // none to discard it. A character is a whole code point, also one that
    // takes two UTF-16 units. The rule must not throw: its owner wraps it in
    // controls::dispatch, which reports the failure and returns no key.
    using KeyFilter = std::function<std::optional<char32_t>(char32_t key)>;
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }

    // Mirrored when the layout direction is right-to-left; centred stays centred.
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment value);

    // 0 means no limit.
    int maxChars() const;
    void setMaxChars(int value);

    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool value) { autoSelect_ = value; }

    controls::Color color() const { return color_; }
    void setColor(controls::Color value);
    controls::Color fontColor() const { return fontColor_; }
    void setFontColor(controls::Color value);
    // The background follows the parent's instead of color().
    bool parentColor() const { return parentColor_; }
    void setParentColor(bool value);

    bool flat() const { return flat_; }
    void setFlat(bool value);
    bool focusBorder() const { return focusBorder_; }
    void setFocusBorder(bool value);
    bool mouseOver() const { return mouseOver_; }
    // Valid only while a flat box is disabled.
    controls::Color savedColor() const { return savedColor_; }
    bool savedParentColor() const { return savedParentColor_; }

    virtual void paintFlatFrame(QPainter& painter);
    virtual void redrawFlatFrame();

    // Qt asks through either overload; both turn input methods away.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Runs the key filter and applies what it returns; `e` is null for text from an
    // input method.
    void typeCharacter(char32_t key, QKeyEvent* e);
    // The clipboard's text up to its first line break, as far as it fits.
    void pasteClipboard();
    // Replaces the selection with as much of `text` as maxChars leaves room
    // for, never half of a surrogate pair.
    void insertWithinLimit(const QString& text);
    // A single line has no lines to go up or down to: Up and Down move along
    // it as Left and Right do. False for any other key.
    bool moveAlongLine(QKeyEvent* e);
    // The standard menu, with its paste going the way of pasteClipboard and
    // only the shortcuts that reach the box's editing shown.
    void adaptContextMenu(QMenu& menu);
    // A disabled flat box shows its parent's colour and keeps its own aside.
    void borrowParentColor();
    void returnOwnColor();
    QColor parentBackground() const;
    void applyColors();

    KeyFilter keyFilter_;
    TextAlignment alignment_ = TextAlignment::LeftJustify;
    bool autoSelect_ = true;
    controls::Color color_ = controls::kBase;
    controls::Color fontColor_ = controls::kText;
    bool parentColor_ = false;
    bool flat_ = false;
    bool focusBorder_ = true;
    bool mouseOver_ = false;
    controls::Color savedColor_ = controls::kBase;
    bool savedParentColor_ = false;
    // Entered and not left since: the box is its window's focus child, also
    // while the window itself is inactive.
    bool entered_ = false;
    // Entered by a mouse press that has not been delivered yet: the button it
    // turns out to be decides about the selection.
    bool enteredByPress_ = false;
};

} // namespace koropon::controls
