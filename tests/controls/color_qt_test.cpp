// Colour values come out of the program's 32-bit colours exactly, system
// colours from the palette that stands in for the desktop scheme.
#include "controls/color_qt.h"

#include <QTest>

using namespace koropon;
using namespace koropon::controls;

namespace {

// Every role a distinct colour, so no row can pass by coincidence.
QPalette distinctPalette()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(0x10, 0x11, 0x12));
    p.setColor(QPalette::ToolTipBase, QColor(0x20, 0x21, 0x22));
    p.setColor(QPalette::ToolTipText, QColor(0x30, 0x31, 0x32));
    p.setColor(QPalette::Base, QColor(0x40, 0x41, 0x42));
    p.setColor(QPalette::Text, QColor(0x50, 0x51, 0x52));
    p.setColor(QPalette::Light, QColor(0x60, 0x61, 0x62));
    p.setColor(QPalette::Dark, QColor(0x70, 0x71, 0x72));
    return p;
}

} // namespace

class ColorQtTest : public QObject {
    Q_OBJECT

private slots:
    void colourResolvesToRgbOrPaletteRole_data();
    void colourResolvesToRgbOrPaletteRole();
};

void ColorQtTest::colourResolvesToRgbOrPaletteRole_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("red in the low byte") << uint(controls::rgb(1, 2, 3)) << QColor(1, 2, 3);
    QTest::newRow("clTeal") << uint(controls::kTeal) << QColor(0, 128, 128);
    QTest::newRow("clRed") << uint(controls::kRed) << QColor(255, 0, 0);
    QTest::newRow("clMoneyGreen") << uint(controls::kMoneyGreen) << QColor(192, 220, 192);
    QTest::newRow("clBtnFace") << uint(controls::kBtnFace) << QColor(0x10, 0x11, 0x12);
    QTest::newRow("clInfoBk") << uint(controls::kInfoBk) << QColor(0x20, 0x21, 0x22);
    QTest::newRow("clInfoText") << uint(controls::kInfoText) << QColor(0x30, 0x31, 0x32);
    QTest::newRow("clWindow") << uint(controls::kWindow) << QColor(0x40, 0x41, 0x42);
    QTest::newRow("clWindowText") << uint(controls::kWindowText) << QColor(0x50, 0x51, 0x52);
    QTest::newRow("clBtnHighlight") << uint(kBtnHighlight) << QColor(0x60, 0x61, 0x62);
    QTest::newRow("clBtnShadow") << uint(kBtnShadow) << QColor(0x70, 0x71, 0x72);
    QTest::newRow("unknown system colour") << uint(controls::systemColor(99)) << QColor(Qt::black);
}

void ColorQtTest::colourResolvesToRgbOrPaletteRole()
{
    QFETCH(uint, colour);
    QFETCH(QColor, expected);

    QCOMPARE(toQColor(colour, distinctPalette()), expected);
}

QTEST_MAIN(ColorQtTest)

#include "color_qt_test.moc"
