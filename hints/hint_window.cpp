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

namespace ui {

int MulDiv(int a, int b, int c)
{
    const qint64 product = qint64(a) * b;
    const qint64 magnitude = (std::llabs(product) * 2 + std::abs(c)) / (2 * qint64(std::abs(c)));
    return int((product < 0) != (c < 0) ? -magnitude : magnitude);
}

int FontPoints(const QFont& font, int dpi)
{
    if (font.pixelSize() > 0)
        return MulDiv(font.pixelSize(), 72, dpi);
    return qRound(font.pointSizeF());
}

void SetFontPoints(QFont& font, int points, int dpi)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(MulDiv(points, dpi, 72));
    else
        font.setPointSize(points);
}

int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QRect KeepOnDesktop(QRect r, const QRect& desktop)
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

int CursorMarginOf(const QCursor& cursor)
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
        return StandardCursorMargin;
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
    explicit HintAccessible(THintWindow* hint) : QAccessibleWidget(hint, QAccessible::ToolTip) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const THintWindow*>(widget())->Caption();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* HintWindowAccessible(const QString&, QObject* object)
{
    if (auto* hint = dynamic_cast<THintWindow*>(object))
        return new HintAccessible(hint);
    return nullptr;
}

} // namespace

THintWindow::THintWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Factories are the process's, not the window's: installed once.
    [[maybe_unused]] static const bool accessibleHint = (QAccessible::installFactory(HintWindowAccessible), true);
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
}

void THintWindow::Paint(QPainter& canvas)
{
    // The text colour follows the system's at every paint.
    canvas.setPen(QToolTip::palette().color(QPalette::ToolTipText));
    canvas.setFont(font());
    const QRect client = rect().adjusted(1, 1, -1, -1);
    // No Qt::TextShowMnemonic: "&" is drawn as is.
    canvas.drawText(client.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption_);
}

void THintWindow::NCPaint(QPainter& canvas)
{
    qDrawShadePanel(&canvas, rect(), palette(), false, 1, nullptr);
}

void THintWindow::ActivateHint(QRect rect, const QString& hint)
{
    // A screen reader speaks a tool tip when told that it shows. Qt tells of
    // no tool tip window showing, so the hint does, also when one hint takes
    // the place of another in the window that is already up.
    const bool renamed = hint != caption_;
    const bool announce = renamed || !isVisible();
    caption_ = hint;
    if (renamed) {
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    rect.setHeight(rect.height() + 4);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        rect = KeepOnDesktop(rect, screen->virtualGeometry());
    setGeometry(rect);
    show();
    // The input-transparent flag only reaches an xcb window once it exists;
    // given at construction it is dropped.
    if (QWindow* handle = windowHandle(); handle && !(handle->flags() & Qt::WindowTransparentForInput))
        handle->setFlag(Qt::WindowTransparentForInput, true);
    update();
    if (announce) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    lastShownMs_ = clock_();
}

void THintWindow::ActivateHintData(const QRect& rect, const QString& hint, const QVariant&)
{
    ActivateHint(rect, hint);
}

QRect THintWindow::CalcHintRect(int maxWidth, const QString& hint) const
{
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, maxWidth, 0),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, hint);
    return QRect(0, 0, text.width() + 6, text.height() + 2);
}

bool THintWindow::IsHintMsg(const QEvent& event)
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

void THintWindow::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), color_);
    NCPaint(canvas);
    Paint(canvas);
}

TMyHintWindow::TMyHintWindow()
{
    const int dpi = ScreenDpi();
    QFont enlarged = font();
    SetFontPoints(enlarged, FontPoints(enlarged, dpi) + 5, dpi);
    setFont(enlarged);
}

} // namespace ui
