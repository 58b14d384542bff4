// The hint window on its own: the 5-point enlargement, measuring, placing on
// the desktop, painting, and the pointer-margin rule.
#include "hints/hint_window.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

using namespace koropon;
using namespace koropon::hints;

using hints::HintWindow;
using hints::EnlargedHintWindow;

namespace {

// Swaps the platform's tooltip font for the length of a test.
class ToolTipFontScope {
public:
    explicit ToolTipFontScope(const QFont& font) : saved_(QToolTip::font()) { QToolTip::setFont(font); }
    ~ToolTipFontScope() { QToolTip::setFont(saved_); }

private:
    QFont saved_;
};

QFont pointFont(int points)
{
    QFont f = QApplication::font();
    f.setPointSize(points);
    return f;
}

QFont pixelFont(int pixels)
{
    QFont f = QApplication::font();
    f.setPixelSize(pixels);
    return f;
}

} // namespace

class HintWindowTest : public QObject {
    Q_OBJECT

private slots:
    void mulDivRoundsHalvesAwayFromZero_data();
    void mulDivRoundsHalvesAwayFromZero();
    void fontPointsConvertPixelHeightsAtTheScreenDpi_data();
    void fontPointsConvertPixelHeightsAtTheScreenDpi();
    void settingPointsKeepsAPixelSizedFontInPixels_data();
    void settingPointsKeepsAPixelSizedFontInPixels();
    void enlargedWindowAddsFivePointsToTheToolTipFont_data();
    void enlargedWindowAddsFivePointsToTheToolTipFont();
    void keepOnDesktopPullsBackAndPushesIn_data();
    void keepOnDesktopPullsBackAndPushesIn();
    void showTextAddsFourPixelsAndStaysOnTheDesktop();
    void takesNoPointerInputFromBeforeItsFirstFrame();
    void hintRectWrapsWithinTheMaximumWidth();
    void ampersandIsMeasuredAsAnOrdinaryCharacter();
    void paintsRaisedBorderBackgroundAndText();
    void onlyKeysButtonsWheelAndFrameMovesEndAHint_data();
    void onlyKeysButtonsWheelAndFrameMovesEndAHint();
    void cursorMarginIsTheImageBelowTheHotSpot_data();
    void cursorMarginIsTheImageBelowTheHotSpot();
};

void HintWindowTest::mulDivRoundsHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 12 << 72 << 96 << 9;
    QTest::newRow("half up") << 10 << 72 << 96 << 8;
    QTest::newRow("negative half away from zero") << -10 << 72 << 96 << -8;
    QTest::newRow("below half down") << 14 << 96 << 72 << 19;
    QTest::newRow("negative divisor") << 13 << 96 << -72 << -17;
}

void HintWindowTest::mulDivRoundsHalvesAwayFromZero()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(hints::mulDiv(a, b, c), result);
}

void HintWindowTest::fontPointsConvertPixelHeightsAtTheScreenDpi_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("points");
    QTest::newRow("12 px at 96 dpi") << 12 << 96 << 9;
    QTest::newRow("10 px at 96 dpi rounds up") << 10 << 96 << 8;
    QTest::newRow("12 px at 120 dpi") << 12 << 120 << 7;
}

void HintWindowTest::fontPointsConvertPixelHeightsAtTheScreenDpi()
{
    QFETCH(int, pixels);
    QFETCH(int, dpi);
    QFETCH(int, points);
    QCOMPARE(hints::fontPoints(pixelFont(pixels), dpi), points);
}

void HintWindowTest::settingPointsKeepsAPixelSizedFontInPixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("14 pt at 96 dpi") << 14 << 96 << 19;
    QTest::newRow("13 pt at 96 dpi") << 13 << 96 << 17;
    QTest::newRow("12 pt at 120 dpi") << 12 << 120 << 20;
}

void HintWindowTest::settingPointsKeepsAPixelSizedFontInPixels()
{
    QFETCH(int, points);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QFont font = pixelFont(12);
    hints::setFontPoints(font, points, dpi);
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.pointSize(), -1);
}

void HintWindowTest::enlargedWindowAddsFivePointsToTheToolTipFont_data()
{
    QTest::addColumn<QFont>("toolTipFont");
    QTest::addColumn<int>("basePoints");
    QTest::addColumn<int>("enlargedPoints");
    QTest::addColumn<int>("enlargedPixels");
    QTest::newRow("9 pt gives 14 pt") << pointFont(9) << 9 << 14 << -1;
    QTest::newRow("8 pt gives 13 pt") << pointFont(8) << 8 << 13 << -1;
    QTest::newRow("12 px gives 19 px at 96 dpi") << pixelFont(12) << -1 << -1 << 19;
}

void HintWindowTest::enlargedWindowAddsFivePointsToTheToolTipFont()
{
    QFETCH(QFont, toolTipFont);
    QFETCH(int, basePoints);
    QFETCH(int, enlargedPoints);
    QFETCH(int, enlargedPixels);
    if (enlargedPixels > 0 && hints::screenDpi() != 96)
        QSKIP("the pixel row is worked out for a 96 dpi screen");
    ToolTipFontScope scope(toolTipFont);
    const HintWindow plain;
    const EnlargedHintWindow enlarged;
    QCOMPARE(plain.font().pointSize(), basePoints);
    QCOMPARE(enlarged.font().pointSize(), enlargedPoints);
    QCOMPARE(enlarged.font().pixelSize(), enlargedPixels);
    QCOMPARE(enlarged.font().family(), toolTipFont.family());
}

void HintWindowTest::keepOnDesktopPullsBackAndPushesIn_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside stays") << QRect(100, 100, 50, 20) << QRect(100, 100, 50, 20);
    QTest::newRow("past the right edge") << QRect(780, 100, 50, 20) << QRect(750, 100, 50, 20);
    QTest::newRow("past the bottom edge") << QRect(100, 590, 50, 20) << QRect(100, 580, 50, 20);
    QTest::newRow("past both") << QRect(790, 595, 50, 20) << QRect(750, 580, 50, 20);
    QTest::newRow("left of the left edge") << QRect(-30, 100, 50, 20) << QRect(0, 100, 50, 20);
    QTest::newRow("above the top edge") << QRect(100, -5, 50, 20) << QRect(100, 0, 50, 20);
    QTest::newRow("wider than the desktop keeps its left") << QRect(10, 10, 900, 20) << QRect(0, 10, 900, 20);
}

void HintWindowTest::keepOnDesktopPullsBackAndPushesIn()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, kept);
    QCOMPARE(hints::keepOnDesktop(rect, QRect(0, 0, 800, 600)), kept);
}

void HintWindowTest::showTextAddsFourPixelsAndStaysOnTheDesktop()
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EnlargedHintWindow hint;
    hint.setClock([] { return qint64(4321); });
    const QRect rect(desktop.right() - 10, desktop.bottom() - 10, 120, 30);
    hint.showText(rect, QStringLiteral("れんしゅうをはじめます"));
    QVERIFY(hint.isVisible());
    QCOMPARE(hint.text(), QStringLiteral("れんしゅうをはじめます"));
    QCOMPARE(hint.geometry().size(), QSize(120, 34));
    QCOMPARE(hint.geometry().bottomRight(), desktop.bottomRight());
    QCOMPARE(hint.lastShownMs(), 4321);
    QVERIFY(hint.windowHandle()->flags() & Qt::WindowTransparentForInput);
    QVERIFY(!hint.isActiveWindow());
}

void HintWindowTest::takesNoPointerInputFromBeforeItsFirstFrame()
{
    // A compositor that puts the hint under the pointer must not send the
    // pointer into it, not even in the first frame: the flag is on the native
    // window before it is ever shown, and stays through hiding and showing.
    EnlargedHintWindow hint;
    QVERIFY(hint.windowHandle());
    QVERIFY(hint.windowHandle()->flags() & Qt::WindowTransparentForInput);
    for (int i = 0; i < 2; ++i) {
        hint.showText(QRect(10, 10, 120, 30), QStringLiteral("れんしゅうをおわります"));
        QVERIFY(hint.windowHandle()->flags() & Qt::WindowTransparentForInput);
        QVERIFY(hint.windowFlags() & Qt::WindowTransparentForInput);
        hint.hide();
    }
}

void HintWindowTest::hintRectWrapsWithinTheMaximumWidth()
{
    EnlargedHintWindow hint;
    const QString text = QStringLiteral("one two three four five six seven eight nine ten");
    const QRect oneLine = hint.boundingRect(10000, text);
    const QRect wrapped = hint.boundingRect(120, text);
    QCOMPARE(oneLine.topLeft(), QPoint(0, 0));
    QCOMPARE(oneLine.height(), hint.boundingRect(10000, QStringLiteral("one")).height());
    QVERIFY(wrapped.width() <= 120 + 6);
    QVERIFY(wrapped.height() >= 2 * hint.fontMetrics().lineSpacing() + 2);
}

void HintWindowTest::ampersandIsMeasuredAsAnOrdinaryCharacter()
{
    EnlargedHintWindow hint;
    QVERIFY(hint.boundingRect(1000, QStringLiteral("a&b")).width() > hint.boundingRect(1000, QStringLiteral("ab")).width());
}

void HintWindowTest::paintsRaisedBorderBackgroundAndText()
{
    EnlargedHintWindow hint;
    hint.setColor(QColor(255, 255, 225));
    const QString text = QStringLiteral("こたえをチェックします");
    QRect rect = hint.boundingRect(800, text);
    rect.moveTopLeft(QPoint(50, 50));
    hint.showText(rect, text);
    const QImage image = hint.grab().toImage();
    const QPalette pal = hint.palette();
    QCOMPARE(image.pixel(0, 0), pal.color(QPalette::Light).rgb());
    QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), pal.color(QPalette::Dark).rgb());
    QCOMPARE(image.pixel(1, image.height() - 2), qRgb(255, 255, 225));
    const QRgb textColor = QToolTip::palette().color(QPalette::ToolTipText).rgb();
    int textPixels = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            textPixels += image.pixel(x, y) == textColor;
    QVERIFY(textPixels > 0);
}

void HintWindowTest::onlyKeysButtonsWheelAndFrameMovesEndAHint_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ends");
    QTest::newRow("key press") << int(QEvent::KeyPress) << true;
    QTest::newRow("key release") << int(QEvent::KeyRelease) << true;
    QTest::newRow("button press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
    QTest::newRow("wheel") << int(QEvent::Wheel) << true;
    QTest::newRow("move over the frame") << int(QEvent::NonClientAreaMouseMove) << true;
    QTest::newRow("move in the client") << int(QEvent::MouseMove) << false;
    QTest::newRow("focus in") << int(QEvent::FocusIn) << false;
    QTest::newRow("paint") << int(QEvent::Paint) << false;
}

void HintWindowTest::onlyKeysButtonsWheelAndFrameMovesEndAHint()
{
    QFETCH(int, type);
    QFETCH(bool, ends);
    QCOMPARE(HintWindow::endsHint(QEvent(QEvent::Type(type))), ends);
}

void HintWindowTest::cursorMarginIsTheImageBelowTheHotSpot_data()
{
    QTest::addColumn<QCursor>("cursor");
    QTest::addColumn<int>("margin");

    QPixmap arrow(32, 32);
    arrow.fill(Qt::transparent);
    {
        QPainter p(&arrow);
        p.fillRect(0, 0, 12, 20, Qt::black);
    }
    QBitmap shape(32, 32);
    shape.clear();
    QBitmap mask(32, 32);
    mask.clear();
    {
        QPainter p(&mask);
        p.fillRect(0, 0, 16, 16, Qt::color1);
    }
    QTest::newRow("pixmap, hot spot on top") << QCursor(arrow, 0, 0) << 20;
    QTest::newRow("pixmap, hot spot inside") << QCursor(arrow, 5, 5) << 15;
    QTest::newRow("bitmap with mask") << QCursor(shape, mask, 8, 8) << 8;
    QTest::newRow("platform shape") << QCursor(Qt::ArrowCursor) << hints::kStandardCursorMargin;
}

void HintWindowTest::cursorMarginIsTheImageBelowTheHotSpot()
{
    QFETCH(QCursor, cursor);
    QFETCH(int, margin);
    QCOMPARE(hints::cursorMarginOf(cursor), margin);
}

QTEST_MAIN(HintWindowTest)
#include "window_test.moc"
