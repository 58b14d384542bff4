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

class QMenu;
class QPainter;

enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TCustomAlignedEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TCustomAlignedEdit(QWidget* parent = nullptr);

    // Handlers the owning window assigns. An exception from one is stopped
    // and logged at this control's edge; from OnKeyPress, it loses the key.
    std::function<void(QObject* Sender)> OnEnter;
    std::function<void(QObject* Sender)> OnExit;
    // Runs for every character before the box applies it; setting Key to 0
    // discards it, any other value is applied instead. A character is a whole
    // code point, also one that takes two UTF-16 units.
    std::function<void(QObject* Sender, char32_t& Key)> OnKeyPress;

    const QString& About() const { return m_about; }
    void SetAbout(const QString& value) { m_about = value; }

    // Mirrored when the layout direction is right-to-left; centred stays centred.
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);

    // 0 means no limit.
    int MaxLength() const;
    void SetMaxLength(int value);

    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }

    drill::TColor Color() const { return m_color; }
    void SetColor(drill::TColor value);
    drill::TColor FontColor() const { return m_fontColor; }
    void SetFontColor(drill::TColor value);
    // The background follows the parent's instead of Color.
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);

    bool Flat() const { return m_flat; }
    void SetFlat(bool value);
    bool FocusBorder() const { return m_focusBorder; }
    void SetFocusBorder(bool value);
    bool MouseOver() const { return m_mouseOver; }
    // Valid only while a flat box is disabled.
    drill::TColor SavedColor() const { return m_savedColor; }
    bool SavedParentColor() const { return m_savedParentColor; }

    virtual void PaintFlatFrame(QPainter& painter);
    virtual void RedrawFlatFrame();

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
    // Runs OnKeyPress and applies what it leaves; `e` is null for text from an
    // input method.
    void TypeCharacter(char32_t key, QKeyEvent* e);
    // The clipboard's text up to its first line break, as far as it fits.
    void PasteClipboard();
    // Replaces the selection with as much of `text` as MaxLength leaves room
    // for, never half of a surrogate pair.
    void InsertWithinLimit(const QString& text);
    // A single line has no lines to go up or down to: Up and Down move along
    // it as Left and Right do. False for any other key.
    bool MoveAlongLine(QKeyEvent* e);
    // The standard menu, with its paste going the way of PasteClipboard and
    // only the shortcuts that reach the box's editing shown.
    void AdaptContextMenu(QMenu& menu);
    // A disabled flat box shows its parent's colour and keeps its own aside.
    void BorrowParentColor();
    void ReturnOwnColor();
    QColor ParentBackground() const;
    void ApplyColors();

    QString m_about;
    TAlignment m_alignment = taLeftJustify;
    bool m_autoSelect = true;
    drill::TColor m_color = drill::clWindow;
    drill::TColor m_fontColor = drill::clWindowText;
    bool m_parentColor = false;
    bool m_flat = false;
    bool m_focusBorder = true;
    bool m_mouseOver = false;
    drill::TColor m_savedColor = drill::clWindow;
    bool m_savedParentColor = false;
    // OnEnter has run and OnExit has not: the box is the window's current
    // control, even while the window itself is inactive.
    bool m_entered = false;
    // Entered by a mouse press that has not been delivered yet: the button it
    // turns out to be decides about the selection.
    bool m_enteredByPress = false;
};

class TAlignedEdit : public TCustomAlignedEdit {
    Q_OBJECT

public:
    explicit TAlignedEdit(QWidget* parent = nullptr) : TCustomAlignedEdit(parent) {}
};
