// Colour values come out of the program's 32-bit colours exactly, system
// colours from the palette that stands in for the desktop scheme.
#include "controls/color_qt.h"
#include "tests/controls/suites.h"

#include <QTest>

namespace {

// Every role a distinct colour, so no row can pass by coincidence.
QPalette DistinctPalette()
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

    QTest::newRow("red in the low byte") << uint(drill::Rgb(1, 2, 3)) << QColor(1, 2, 3);
    QTest::newRow("clTeal") << uint(drill::clTeal) << QColor(0, 128, 128);
    QTest::newRow("clRed") << uint(drill::clRed) << QColor(255, 0, 0);
    QTest::newRow("clMoneyGreen") << uint(drill::clMoneyGreen) << QColor(192, 220, 192);
    QTest::newRow("clBtnFace") << uint(drill::clBtnFace) << QColor(0x10, 0x11, 0x12);
    QTest::newRow("clInfoBk") << uint(drill::clInfoBk) << QColor(0x20, 0x21, 0x22);
    QTest::newRow("clInfoText") << uint(drill::clInfoText) << QColor(0x30, 0x31, 0x32);
    QTest::newRow("clWindow") << uint(drill::clWindow) << QColor(0x40, 0x41, 0x42);
    QTest::newRow("clWindowText") << uint(drill::clWindowText) << QColor(0x50, 0x51, 0x52);
    QTest::newRow("clBtnHighlight") << uint(clBtnHighlight) << QColor(0x60, 0x61, 0x62);
    QTest::newRow("clBtnShadow") << uint(clBtnShadow) << QColor(0x70, 0x71, 0x72);
    QTest::newRow("unknown system colour") << uint(drill::SystemColor(99)) << QColor(Qt::black);
}

void ColorQtTest::colourResolvesToRgbOrPaletteRole()
{
    QFETCH(uint, colour);
    QFETCH(QColor, expected);

    QCOMPARE(ToQColor(colour, DistinctPalette()), expected);
}

int RunColorQtTests(int argc, char** argv)
{
    ColorQtTest suite;
    return QTest::qExec(&suite, argc, argv);
}

#include "color_qt_test.moc"
