#include "app/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace koropon::app {
namespace {

// The emblem on the 26-unit grid of packaging/koropon.svg: a black rounded
// square, a red ring, a red disc and its pale highlight. A change to one
// drawing goes into the other.
constexpr qreal kGrid = 26;
constexpr qreal kCorner = 4;
constexpr QPointF kCentre{13, 13};
constexpr qreal kRingRadius = 10, kRingWidth = 2, kDiscRadius = 6;
constexpr QPointF kHighlightCentre{11, 11};
constexpr qreal kHighlightRadius = 2;
constexpr QRgb kGround = 0xff000000, kRed = 0xffe01010, kHighlight = 0xffffd0d0;

} // namespace

QImage drawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kGrid, size / kGrid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kGround));
    painter.drawRoundedRect(QRectF(0, 0, kGrid, kGrid), kCorner, kCorner);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(kRed), kRingWidth));
    painter.drawEllipse(kCentre, kRingRadius, kRingRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kRed));
    painter.drawEllipse(kCentre, kDiscRadius, kDiscRadius);
    painter.setBrush(QColor::fromRgba(kHighlight));
    painter.drawEllipse(kHighlightCentre, kHighlightRadius, kHighlightRadius);
    return image;
}

QIcon programIcon()
{
    QIcon icon;
    for (const int size : kProgramIconSizes)
        icon.addPixmap(QPixmap::fromImage(drawProgramIcon(size)));
    return icon;
}

} // namespace koropon::app
