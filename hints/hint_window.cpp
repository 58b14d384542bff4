#include "hints/hint_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBitmap>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <qdrawutil.h>

#include <cstdlib>

namespace koropon::hints {

int mulDiv(int a, int b, int c)
{
    const qint64 product = qint64(a) * b;
    const qint64 magnitude = (std::llabs(product) * 2 + std::abs(c)) / (2 * qint64(std::abs(c)));
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

int fontPoints(const QFont& font, int dpi)
{
    if (font.pixelSize() > 0)
        return mulDiv(font.pixelSize(), 72, dpi);
    return qRound(font.pointSizeF());
}

void setFontPoints(QFont& font, int points, int dpi)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(mulDiv(points, dpi, 72));
    else
        font.setPointSize(points);
}

int screenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QRect keepOnDesktop(QRect r, const QRect& desktop)
{
    if (r.bottom() > desktop.bottom())
        r.moveBottom(desktop.bottom());
    if (r.right() > desktop.right())
        r.moveRight(desktop.right());
    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    return r;
}

int cursorMarginOf(const QCursor& cursor)
{
    QImage image;
    bool byAlpha = false;
    if (!cursor.pixmap().isNull()) {
        image = cursor.pixmap().toImage();
        byAlpha = true;
    } else if (!cursor.mask().isNull()) {
        image = cursor.mask().toImage();
    } else if (!cursor.bitmap().isNull()) {
        image = cursor.bitmap().toImage();
    }
    if (image.isNull())
        return kStandardCursorMargin;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // A bitmap marks its visible pixels with colour 1, which reads as black.
    const auto visible = [byAlpha](QRgb p) { return byAlpha ? qAlpha(p) > 0 : qGray(p) < 128; };
    for (int y = image.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (visible(row[x]))
                return qMax(0, y - cursor.hotSpot().y() + 1);
        }
    }
    return 0;
}

namespace {

// Screen readers speak a tool tip as it shows, by its name; Qt offers its
// own tool tips that way, and the hint is offered the same.
class HintAccessible : public QAccessibleWidget {
public:
    explicit HintAccessible(HintWindow* hint) : QAccessibleWidget(hint, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const HintWindow*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* hintWindowAccessible(const QString&, QObject* object)
{
    if (auto* hint = dynamic_cast<HintWindow*>(object))
        return new HintAccessible(hint);
    return nullptr;
}

// An input region that no point of the window lies in.
const QRegion kNoPointerInput(-2, -2, 1, 1);

} // namespace

HintWindow::HintWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowTransparentForInput)
{
    // Factories are the process's, not the window's: installed once.
    [[maybe_unused]] static const bool accessibleHint = (QAccessible::installFactory(hintWindowAccessible), true);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // QToolTip::font() is the platform's tooltip font, the nearest thing to a
    // system status-bar font that Qt offers.
    QFont hintFont = QToolTip::font();
    hintFont.setResolveMask(QFont::AllPropertiesResolved);
    setFont(hintFont);
    color_ = QToolTip::palette().color(QPalette::ToolTipBase);
    clock_ = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed();
    };
    // The hint takes the pointer nowhere: the pointer stays on the button
    // beneath. A compositor may put the hint under the pointer (KWin flips a
    // hint with no room below up over it); a hint that took the pointer took
    // it from the button, which ended the hint, which the pointer resting on
    // the button brought back half a second later, again and again. The flag
    // has to be on the native window before its first frame (on Wayland the
    // input region goes with the surface's first commit), and xcb drops it
    // from the flags the widget was made with: the native window is made
    // now and given the flag itself.
    create();
    windowHandle()->setFlag(Qt::WindowTransparentForInput, true);
    // Qt's Wayland plugin (6.4) gives the surface no empty input region for
    // the flag; a mask on the native window becomes its input region, and
    // one wholly outside the window leaves the pointer nothing to enter. (On
    // X11 a mask is the window's visible shape, so it is not given there,
    // where the flag alone does it.)
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        windowHandle()->setMask(kNoPointerInput);
}

void HintWindow::paintText(QPainter& painter)
{
    // The text colour follows the system's at every paint.
    painter.setPen(QToolTip::palette().color(QPalette::ToolTipText));
    painter.setFont(font());
    const QRect client = rect().adjusted(1, 1, -1, -1);
    // No Qt::TextShowMnemonic: "&" is drawn as is.
    painter.drawText(client.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
}

void HintWindow::paintFrame(QPainter& painter)
{
    qDrawShadePanel(&painter, rect(), palette(), false, 1, nullptr);
}

void HintWindow::showText(QRect rect, const QString& text)
{
    // A screen reader speaks a tool tip when told that it shows. Qt tells of
    // no tool tip window showing, so the hint does, also when one hint takes
    // the place of another in the window that is already up.
    const bool renamed = text != text_;
    const bool announce = renamed || !isVisible();
    text_ = text;
    if (renamed) {
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    rect.setHeight(rect.height() + 4);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        rect = keepOnDesktop(rect, screen->virtualGeometry());
    setGeometry(rect);
    show();
    update();
    if (announce) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    lastShownMs_ = clock_();
}

QRect HintWindow::boundingRect(int maxWidth, const QString& text) const
{
    const QRect extent = fontMetrics().boundingRect(QRect(0, 0, maxWidth, 0),
                                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return QRect(0, 0, extent.width() + 6, extent.height() + 2);
}

bool HintWindow::endsHint(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

void HintWindow::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void HintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    paintFrame(painter);
    paintText(painter);
}

EnlargedHintWindow::EnlargedHintWindow()
{
    const int dpi = screenDpi();
    QFont enlarged = font();
    setFontPoints(enlarged, fontPoints(enlarged, dpi) + 5, dpi);
    setFont(enlarged);
}

} // namespace koropon::hints
