// The window's plain controls: the panel, the labels, the header tiles, the
// push buttons and the history list. Each keeps its colours as controls::Color
// values, so that palette roles are looked up when painted.
#pragma once

#include "controls/colors.h"
#include "drill/grading.h"
#include "window/direction.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace koropon::window {

// A flat coloured rectangle with a one-pixel raised edge.
class BoardPanel : public QWidget {
public:
    explicit BoardPanel(QWidget* parent);
    controls::Color color() const { return color_; }
    void setColor(controls::Color c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    controls::Color color_ = controls::kButton;
};

// An opaque one-line label that sizes itself to its text, keeping its left
// and top.
class OpaqueLabel : public QLabel {
public:
    explicit OpaqueLabel(QWidget* parent);
    // Hides QLabel::setText, which would keep the old size.
    void setText(const QString& text);
    void setColors(controls::Color background, controls::Color text);
};

// A header tile: raised 2-pixel edge, text centred horizontally at the top
// of the text area. Never shows that it has the focus. Finished tiles are
// kept in the application's pixmap cache and shared by equal tiles.
class HeaderTile final : public QWidget {
public:
    explicit HeaderTile(QWidget* parent);
    QString text() const { return text_; }
    void setText(const QString& text);
    controls::Color color() const { return color_; }
    void setColor(controls::Color c);
    controls::Color fontColor() const { return fontColor_; }
    void setFontColor(controls::Color c);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString fontKey() const;
    QString cacheKey(qreal dpr) const;
    void paint(QPainter& p) const;

    QString text_;
    QString fontKey_;
    controls::Color color_ = controls::kButton;
    controls::Color fontColor_ = controls::kText;
};

// A push button that is drawn as the default button while it has the focus,
// takes the focus from a left press only, clicks on Enter only without Shift,
// Ctrl or Alt, and hands its arrow keys to the window.
class DrillButton : public QPushButton {
    Q_OBJECT

public:
    explicit DrillButton(QWidget* parent);

signals:
    // Right or Down (forward), Left or Up (backward): the window moves the
    // focus.
    void arrowPressed(Direction direction);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The history list: newest line on top, fixed item height. A screen reader
// reads each line in words, from the newest, which is the current line.
class HistoryListBox : public QListWidget, public drill::HistoryList {
public:
    HistoryListBox(QWidget* parent, int itemHeight);
    void insertAtTop(const std::string& line) override;
    void setColors(controls::Color background, controls::Color text);
    QStringList lines() const;

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    void reportCurrentLineFocused();
};

} // namespace koropon::window
