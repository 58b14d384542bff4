// The pop-up that shows a control's hint, and EnlargedHintWindow, the program's
// variant with a font 5 points larger than the system hint font.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QCursor;
class QEvent;
class QPainter;

namespace koropon::hints {

// a·b/c rounded to the nearest integer, halves away from zero; c != 0.
int mulDiv(int a, int b, int c);

// The size in points of `font` at `dpi` logical pixels per inch. A font
// sized in pixels converts by mulDiv(pixels, 72, dpi).
int fontPoints(const QFont& font, int dpi);

// Sets the size of `font` to `points`; a font sized in pixels stays sized in
// pixels, mulDiv(points, dpi, 72) of them.
void setFontPoints(QFont& font, int points, int dpi);

// The primary screen's logical pixels per inch, rounded.
int screenDpi();

// `r` moved as little as possible to lie on `desktop`: an overhang at the
// bottom or right is pulled back first, then the left and top edges are
// pushed in, so a rectangle larger than the desktop keeps its top-left on it.
QRect keepOnDesktop(QRect r, const QRect& desktop);

// Pixel rows from the hot spot of `cursor` to just below the lowest visible
// row of its image; the hint goes that far below the pointer. Cursors drawn
// by the platform (shape cursors) cannot be examined and give
// kStandardCursorMargin.
int cursorMarginOf(const QCursor& cursor);
inline constexpr int kStandardCursorMargin = 20;

class HintWindow : public QWidget {
public:
    HintWindow();

    // Paints the text inside the border, 2 pixels in from the left and top.
    virtual void paintText(QPainter& painter);
    // Paints the one-pixel raised border around the whole window.
    virtual void paintFrame(QPainter& painter);

    // Shows `text` at `rect` (screen coordinates) without taking the focus.
    // The window is 4 pixels taller than `rect` and is kept on the desktop.
    virtual void showText(QRect rect, const QString& text);

    // The rectangle, at (0, 0), that `text` needs when wrapped within
    // `maxWidth`: the text's extent plus 6 pixels across and 2 down.
    virtual QRect boundingRect(int maxWidth, const QString& text) const;

    // True for the events that end a hint: keys, mouse buttons, the wheel,
    // and pointer moves over a window frame.
    static bool endsHint(const QEvent& event);

    QString text() const { return text_; }
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    // Time source for lastShownMs(); defaults to a steady millisecond clock.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    qint64 lastShownMs() const { return lastShownMs_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    std::function<qint64()> clock_;
    qint64 lastShownMs_ = -1;
};

class EnlargedHintWindow : public HintWindow {
public:
    EnlargedHintWindow();
};

} // namespace koropon::hints
