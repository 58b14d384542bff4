// The window's plain controls: the panel, the labels, the header tiles, the
// push buttons and the history list. Each keeps its colours as TColor values
// so that system colours are looked up when painted.
#pragma once

#include "controls/colors.h"
#include "drill/grading.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <functional>

namespace ui {

using Handler = std::function<void(QObject* Sender)>;

// A flat coloured rectangle with a one-pixel raised edge.
class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* parent);
    drill::TColor Color() const { return color_; }
    void SetColor(drill::TColor c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    drill::TColor color_ = drill::clBtnFace;
};

// An opaque one-line label that sizes itself to its text, keeping its left
// and top.
class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetColors(drill::TColor background, drill::TColor text);
};

// A header tile: raised 2-pixel edge, text centred horizontally at the top
// of the text area. Never shows that it has the focus. Finished tiles are
// kept in the application's pixmap cache and shared by equal tiles.
class TStaticText final : public QWidget {
public:
    explicit TStaticText(QWidget* parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    drill::TColor Color() const { return color_; }
    void SetColor(drill::TColor c);
    drill::TColor FontColor() const { return fontColor_; }
    void SetFontColor(drill::TColor c);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;

private:
    QString FontKey() const;
    QString CacheKey(qreal dpr) const;
    void Paint(QPainter& p) const;

    QString caption_;
    QString fontKey_;
    drill::TColor color_ = drill::clBtnFace;
    drill::TColor fontColor_ = drill::clWindowText;
};

// A push button that is drawn as the default button while it has the focus,
// clicks on Enter only without Shift, Ctrl or Alt, and hands its arrow keys
// to the window.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);
    Handler OnClick;
    Handler OnEnter;
    std::function<void(QWidget* from, bool forward)> OnArrow;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The history list: newest line on top, fixed item height.
class TListBox : public QListWidget, public drill::HistoryList {
public:
    TListBox(QWidget* parent, int itemHeight);
    void InsertAtTop(const std::string& line) override;
    void SetColors(drill::TColor background, drill::TColor text);
    QStringList Items() const;
};

} // namespace ui
