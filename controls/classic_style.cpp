#include "controls/classic_style.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include <cmath>

namespace koropon::controls {
namespace {

// A bevel is made of lines one device pixel wide. Qt strokes them as
// polylines, which costs as much as the digit on a tile; filled rectangles
// one pixel wide cover the same pixels for a fraction of it. That holds where
// the lines fall on whole device pixels: a whole device pixel ratio and no
// other scaling or fractional offset. Returns that ratio, or 0 if it does not
// hold.
int wholePixelRatio(const QPainter& painter)
{
    const qreal dpr = painter.device()->devicePixelRatio();
    const QTransform t = painter.deviceTransform();
    auto whole = [](qreal v) { return v == std::round(v); };
    if (!whole(dpr) || t.type() > QTransform::TxScale || t.m11() != dpr || t.m22() != dpr || !whole(t.dx())
        || !whole(t.dy()))
        return 0;
    return int(dpr);
}

} // namespace

void drawWinPanel(QPainter& painter, const QRect& rect, const QPalette& palette, bool sunken)
{
    const int scale = wholePixelRatio(painter);
    if (scale == 0) {
        qDrawWinPanel(&painter, rect, palette, sunken);
        return;
    }
    const int x = rect.x() * scale, y = rect.y() * scale;
    const int w = rect.width() * scale, h = rect.height() * scale;
    if (w < 2 || h < 2)
        return;
    // Outer top-left, outer bottom-right, inner top-left, inner bottom-right.
    const QColor outerLight = sunken ? palette.dark().color() : palette.light().color();
    const QColor outerDark = sunken ? palette.light().color() : palette.shadow().color();
    const QColor innerLight = sunken ? palette.shadow().color() : palette.midlight().color();
    const QColor innerDark = sunken ? palette.midlight().color() : palette.dark().color();

    painter.save();
    painter.scale(1.0 / scale, 1.0 / scale);
    painter.fillRect(x, y, w - 1, 1, outerLight);
    painter.fillRect(x, y, 1, h - 1, outerLight);
    painter.fillRect(x, y + h - 1, w, 1, outerDark);
    painter.fillRect(x + w - 1, y, 1, h, outerDark);
    if (w > 4 && h > 4) {
        painter.fillRect(x + 1, y + 1, w - 3, 1, innerLight);
        painter.fillRect(x + 1, y + 1, 1, h - 3, innerLight);
        painter.fillRect(x + 1, y + h - 2, w - 2, 1, innerDark);
        painter.fillRect(x + w - 2, y + 1, 1, h - 2, innerDark);
    }
    painter.restore();
}

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // The panel fills the inside with the base colour, the frame or the
    // fill reaches every edge, and the cells' colours have no transparency.
    if (qobject_cast<QLineEdit*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassicStyle::unpolish(QWidget* widget)
{
    if (qobject_cast<QLineEdit*>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    QProxyStyle::unpolish(widget);
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && frame && frame->lineWidth > 0
        && painter->device()->devicePixelRatio() != 1) {
        // Above a pixel ratio of 1 the frame's lines stay one device pixel
        // wide, and the base style's fill starts inside the frame's logical
        // width: the ring between is the cell's own.
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
    }
    // The cells' and the history list's frames: the base style draws a
    // two-pixel frame that is not raised as a panel, and a sunken one with
    // its midlight taken from the window colour.
    if (element == PE_Frame && frame && frame->lineWidth == 2 && !(option->state & State_Raised)) {
        const bool sunken = option->state & State_Sunken;
        QPalette palette = option->palette;
        if (sunken)
            palette.setBrush(QPalette::Midlight, option->palette.window());
        drawWinPanel(*painter, option->rect, palette, sunken);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButtonBevel || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base style keeps a one-pixel ring free around every button that
    // may become the default one, for the frame it draws there while it is.
    // In the classic look a button is its bevel up to its edges, and the
    // default button is framed in that ring with its bevel inside.
    QStyleOptionButton bevel = *button;
    bevel.features &= ~QStyleOptionButton::AutoDefaultButton;
    if (button->features & QStyleOptionButton::DefaultButton) {
        const QRect r = button->rect;
        const QColor frame = button->palette.shadow().color();
        painter->fillRect(r.left(), r.top(), r.width(), 1, frame);
        painter->fillRect(r.left(), r.bottom(), r.width(), 1, frame);
        painter->fillRect(r.left(), r.top() + 1, 1, r.height() - 2, frame);
        painter->fillRect(r.right(), r.top() + 1, 1, r.height() - 2, frame);
        bevel.rect = r.adjusted(1, 1, -1, -1);
    }
    QProxyStyle::drawControl(element, &bevel, painter, widget);
}

} // namespace koropon::controls
