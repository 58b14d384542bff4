// The classic look the window is drawn in: sunken cells, raised tiles and
// buttons, with the bevels laid down as filled rows and columns of pixels.
#pragma once

#include <QProxyStyle>

class QPainter;
class QPalette;
class QRect;

namespace koropon::controls {

// The two-pixel bevel of a classic panel, raised or sunken, drawn the same
// as qDrawWinPanel without a fill.
void drawWinPanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken);

// Qt's "Windows" style with its panel frames drawn by drawWinPanel. Line
// edits are marked opaque: this style paints every pixel of them, so what
// lies beneath need not be painted first. A push button's bevel fills the
// whole button; only the default button gives its outer ring to the
// default-button frame.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle();
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace koropon::controls
