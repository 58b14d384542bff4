// RGB colours come out exactly, the desktop's own colours from the palette
// role that stands in for them.
#include "controls/colors.h"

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

class ColorsTest : public QObject {
    Q_OBJECT

private slots:
    void colourResolvesToRgbOrPaletteRole_data();
    void colourResolvesToRgbOrPaletteRole();
};

void ColorsTest::colourResolvesToRgbOrPaletteRole_data()
{
    QTest::addColumn<Color>("colour");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("red, green, blue") << Color::rgb(1, 2, 3) << QColor(1, 2, 3);
    QTest::newRow("teal") << controls::kTeal << QColor(0, 128, 128);
    QTest::newRow("red") << controls::kRed << QColor(255, 0, 0);
    QTest::newRow("money green") << controls::kMoneyGreen << QColor(192, 220, 192);
    QTest::newRow("button face: Button") << controls::kButton << QColor(0x10, 0x11, 0x12);
    QTest::newRow("tool tip background: ToolTipBase") << controls::kToolTipBase << QColor(0x20, 0x21, 0x22);
    QTest::newRow("tool tip text: ToolTipText") << controls::Color::role(QPalette::ToolTipText) << QColor(0x30, 0x31, 0x32);
    QTest::newRow("text-field background: Base") << controls::kBase << QColor(0x40, 0x41, 0x42);
    QTest::newRow("text-field text: Text") << controls::kText << QColor(0x50, 0x51, 0x52);
    QTest::newRow("light 3D edge: Light") << kLight << QColor(0x60, 0x61, 0x62);
    QTest::newRow("dark 3D edge: Dark") << kDark << QColor(0x70, 0x71, 0x72);
}

void ColorsTest::colourResolvesToRgbOrPaletteRole()
{
    QFETCH(Color, colour);
    QFETCH(QColor, expected);

    QCOMPARE(colour.resolved(distinctPalette()), expected);
}

QTEST_MAIN(ColorsTest)

#include "colors_test.moc"
