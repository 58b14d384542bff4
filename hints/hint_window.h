// The pop-up that shows a control's hint, and TMyHintWindow, the program's
// variant with a font 5 points larger than the system hint font.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCursor;
class QEvent;
class QPainter;

namespace ui {

// a·b/c rounded to the nearest integer, halves away from zero; c != 0.
int MulDiv(int a, int b, int c);

// The size in points of `font` at `dpi` logical pixels per inch. A font
// sized in pixels converts by MulDiv(pixels, 72, dpi).
int FontPoints(const QFont& font, int dpi);

// Sets the size of `font` to `points`; a font sized in pixels stays sized in
// pixels, MulDiv(points, dpi, 72) of them.
void SetFontPoints(QFont& font, int points, int dpi);

// The primary screen's logical pixels per inch, rounded.
int ScreenDpi();

// `r` moved as little as possible to lie on `desktop`: an overhang at the
// bottom or right is pulled back first, then the left and top edges are
// pushed in, so a rectangle larger than the desktop keeps its top-left on it.
QRect KeepOnDesktop(QRect r, const QRect& desktop);

// Pixel rows from the hot spot of `cursor` to just below the lowest visible
// row of its image; the hint goes that far below the pointer. Cursors drawn
// by the platform (shape cursors) cannot be examined and give
// StandardCursorMargin.
int CursorMarginOf(const QCursor& cursor);
inline constexpr int StandardCursorMargin = 20;

class THintWindow : public QWidget {
public:
    THintWindow();

    // Paints the text inside the border, 2 pixels in from the left and top.
    virtual void Paint(QPainter& canvas);
    // Paints the one-pixel raised border around the whole window.
    virtual void NCPaint(QPainter& canvas);

    // Shows `hint` at `rect` (screen coordinates) without taking the focus.
    // The window is 4 pixels taller than `rect` and is kept on the desktop.
    virtual void ActivateHint(QRect rect, const QString& hint);
    virtual void ActivateHintData(const QRect& rect, const QString& hint, const QVariant& data);

    // The rectangle, at (0, 0), that `hint` needs when wrapped within
    // `maxWidth`: the text's extent plus 6 pixels across and 2 down.
    virtual QRect CalcHintRect(int maxWidth, const QString& hint) const;

    // True for the events that end a hint: keys, mouse buttons, the wheel,
    // and pointer moves over a window frame.
    static bool IsHintMsg(const QEvent& event);

    QString Caption() const { return caption_; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    // Time source for LastShownMs(); defaults to a steady millisecond clock.
    void SetClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    qint64 LastShownMs() const { return lastShownMs_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor color_;
    std::function<qint64()> clock_;
    qint64 lastShownMs_ = -1;
};

class TMyHintWindow : public THintWindow {
public:
    TMyHintWindow();
};

} // namespace ui
