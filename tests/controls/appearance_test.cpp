// What the box shows: run-time colours at once, text placed by alignment
// (mirrored right-to-left), and the flat frame.
#include "controls/aligned_edit.h"
#include "controls/colors.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace koropon;
using namespace koropon::controls;

namespace {

enum class Part { Background, Text };
enum class Side { Left, Centre, Right };

QColor system(controls::Color c) { return c.resolved(QApplication::palette()); }

bool contains(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

// Columns of dark ink in the middle band of `image`, leaving out the frame.
std::pair<int, int> inkColumns(const QImage& image)
{
    int first = image.width();
    int last = -1;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Counts palette changes, the box's only way to show new colours.
class PaletteChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::PaletteChange)
            ++count;
        return false;
    }
};

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void colourChangeShowsAtOnce_data();
    void colourChangeShowsAtOnce();
    void settingCurrentColourDoesNothing();
    void textSitsWhereAlignmentSays_data();
    void textSitsWhereAlignmentSays();
    void flatFrameLightsUnderPointerOrWithFocus_data();
    void flatFrameLightsUnderPointerOrWithFocus();
    void disabledFlatBoxShowsParentColourUntilEnabled();
};

void AppearanceTest::colourChangeShowsAtOnce_data()
{
    QTest::addColumn<Part>("part");
    QTest::addColumn<controls::Color>("colour");

    QTest::newRow("background lime") << Part::Background << controls::kLime;
    QTest::newRow("background aqua") << Part::Background << controls::kAqua;
    QTest::newRow("background info") << Part::Background << controls::kToolTipBase;
    QTest::newRow("text red") << Part::Text << controls::kRed;
    QTest::newRow("text teal") << Part::Text << controls::kTeal;
}

void AppearanceTest::colourChangeShowsAtOnce()
{
    QFETCH(Part, part);
    QFETCH(controls::Color, colour);

    AlignedEdit cell;
    cell.resize(100, 75);
    QFont font = cell.font();
    font.setPixelSize(60);
    cell.setFont(font);
    cell.setText(part == Part::Text ? "8" : "");
    const QRgb expected = system(colour).rgb();
    const QPoint centre(50, 37);
    const auto shows = [&] {
        const QImage image = cell.grab().toImage();
        return part == Part::Background ? image.pixel(centre) == expected
                                        : contains(image, expected);
    };
    QVERIFY(!shows());

    if (part == Part::Background)
        cell.setColor(colour);
    else
        cell.setFontColor(colour);

    QCOMPARE(part == Part::Background ? cell.color() : cell.fontColor(), colour);
    QVERIFY(shows());
}

void AppearanceTest::settingCurrentColourDoesNothing()
{
    AlignedEdit cell;
    PaletteChangeCounter changes;
    cell.installEventFilter(&changes);

    cell.setColor(controls::kBase);
    cell.setFontColor(controls::kText);
    QCOMPARE(changes.count, 0);

    cell.setColor(controls::kLime);
    QVERIFY(changes.count > 0);
}

void AppearanceTest::textSitsWhereAlignmentSays_data()
{
    QTest::addColumn<TextAlignment>("alignment");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");

    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    QTest::newRow("left") << TextAlignment::LeftJustify << ltr << "0" << Side::Left;
    QTest::newRow("right") << TextAlignment::RightJustify << ltr << "0" << Side::Right;
    QTest::newRow("centred, one digit") << TextAlignment::Center << ltr << "0" << Side::Centre;
    QTest::newRow("centred, two digits") << TextAlignment::Center << ltr << "00" << Side::Centre;
    QTest::newRow("left mirrored") << TextAlignment::LeftJustify << rtl << "0" << Side::Right;
    QTest::newRow("right mirrored") << TextAlignment::RightJustify << rtl << "0" << Side::Left;
    QTest::newRow("centred stays centred") << TextAlignment::Center << rtl << "00" << Side::Centre;
}

void AppearanceTest::textSitsWhereAlignmentSays()
{
    QFETCH(TextAlignment, alignment);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, text);
    QFETCH(Side, side);

    AlignedEdit cell;
    cell.resize(200, 75);
    QFont font = cell.font();
    font.setPixelSize(40);
    cell.setFont(font);
    cell.setText(text);
    cell.setLayoutDirection(direction);
    cell.setTextAlignment(TextAlignment::RightJustify);

    cell.setTextAlignment(alignment);

    QCOMPARE(cell.textAlignment(), alignment);
    QCOMPARE(cell.text(), text);
    const Qt::Alignment shown =
        QStyle::visualAlignment(direction, cell.alignment()) & Qt::AlignHorizontal_Mask;
    const Qt::Alignment expected = side == Side::Left    ? Qt::AlignLeft
                                   : side == Side::Right ? Qt::AlignRight
                                                         : Qt::AlignHCenter;
    QCOMPARE(shown & ~Qt::AlignAbsolute, expected);

    const auto [first, last] = inkColumns(cell.grab().toImage());
    QVERIFY(first <= last);
    const int leftGap = first;
    const int rightGap = cell.width() - 1 - last;
    switch (side) {
    case Side::Left:
        QVERIFY2(leftGap + 50 < rightGap, qPrintable(QString("%1 %2").arg(leftGap).arg(rightGap)));
        break;
    case Side::Right:
        QVERIFY2(rightGap + 50 < leftGap, qPrintable(QString("%1 %2").arg(leftGap).arg(rightGap)));
        break;
    case Side::Centre:
        QVERIFY2(std::abs(leftGap - rightGap) <= 4,
                 qPrintable(QString("%1 %2").arg(leftGap).arg(rightGap)));
        break;
    }
}

void AppearanceTest::flatFrameLightsUnderPointerOrWithFocus_data()
{
    QTest::addColumn<bool>("focusBorder");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("lit");

    QTest::newRow("lit under the pointer") << true << true << false << true;
    QTest::newRow("lit with the focus") << true << false << true << true;
    QTest::newRow("at rest") << true << false << false << false;
    QTest::newRow("never lit without focus border") << false << true << true << false;
}

void AppearanceTest::flatFrameLightsUnderPointerOrWithFocus()
{
    QFETCH(bool, focusBorder);
    QFETCH(bool, hovered);
    QFETCH(bool, focused);
    QFETCH(bool, lit);

    QWidget window;
    QPalette green = window.palette();
    green.setColor(QPalette::Window, system(controls::kMoneyGreen));
    window.setPalette(green);
    window.setAutoFillBackground(true);
    auto* other = new QPushButton("other", &window);
    other->setGeometry(100, 0, 80, 30);
    auto* cell = new AlignedEdit(&window);
    cell->setGeometry(0, 0, 80, 75);
    cell->setFlat(true);
    cell->setFocusBorder(focusBorder);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focused ? static_cast<QWidget*>(cell) : other)->setFocus();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), cell->mapToGlobal(QPointF(5, 5)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(cell, hovered ? static_cast<QEvent*>(&enter) : &leave);

    QCOMPARE(cell->mouseOver(), hovered);
    const QImage image = cell->grab().toImage();
    const int y = image.height() / 2;
    const auto rgb = [](controls::Color c) { return system(c).rgb(); };
    const QRgb rest = rgb(controls::kMoneyGreen);
    QCOMPARE(image.pixel(0, y), lit ? rgb(kDark) : rest);
    QCOMPARE(image.pixel(image.width() - 1, y), lit ? rgb(kLight) : rest);
    QCOMPARE(image.pixel(1, y), lit ? rgb(controls::kButton) : rest);
    QCOMPARE(image.pixel(2, y), rgb(controls::kBase));
}

void AppearanceTest::disabledFlatBoxShowsParentColourUntilEnabled()
{
    QWidget parent;
    QPalette green = parent.palette();
    green.setColor(QPalette::Window, system(controls::kMoneyGreen));
    parent.setPalette(green);
    auto* cell = new AlignedEdit(&parent);
    cell->resize(80, 75);
    cell->setFlat(true);
    cell->setColor(controls::kAqua);
    const QPoint centre(40, 37);

    cell->setEnabled(false);
    QVERIFY(cell->parentColor());
    QCOMPARE(cell->savedColor(), controls::kAqua);
    QCOMPARE(cell->grab().toImage().pixel(centre), system(controls::kMoneyGreen).rgb());

    cell->setEnabled(true);
    QVERIFY(!cell->parentColor());
    QCOMPARE(cell->color(), controls::kAqua);
    QCOMPARE(cell->grab().toImage().pixel(centre), system(controls::kAqua).rgb());
}

QTEST_MAIN(AppearanceTest)

#include "appearance_test.moc"
