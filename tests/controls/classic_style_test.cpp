// The classic style fills its bevels instead of stroking them; what reaches
// the screen must not change by a single pixel.
#include "controls/classic_style.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleFactory>
#include <QtTest>
#include <qdrawutil.h>

#include <memory>

using namespace koropon;
using namespace koropon::controls;

namespace {

// Every role the bevel reads in its own colour, so a swapped role shows.
QPalette distinct()
{
    QPalette p;
    p.setColor(QPalette::Light, QColor(250, 240, 230));
    p.setColor(QPalette::Midlight, QColor(200, 190, 180));
    p.setColor(QPalette::Button, QColor(170, 160, 150));
    p.setColor(QPalette::Dark, QColor(120, 110, 100));
    p.setColor(QPalette::Mid, QColor(100, 90, 80));
    p.setColor(QPalette::Shadow, QColor(40, 30, 20));
    p.setColor(QPalette::Window, QColor(220, 210, 160));
    p.setColor(QPalette::Base, QColor(0, 160, 255));
    return p;
}

QImage canvas(qreal dpr)
{
    QImage image(QSize(120, 100) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::magenta);
    return image;
}

} // namespace

class ClassicStyleTest : public QObject {
    Q_OBJECT
private slots:
    void bevelMatchesQtsPanel_data();
    void bevelMatchesQtsPanel();
    void widgetsDrawAsUnderTheBaseStyle_data();
    void widgetsDrawAsUnderTheBaseStyle();
    void lineEditsPaintEveryPixel();
    void buttonsReachTheirEdges_data();
    void buttonsReachTheirEdges();
};

void ClassicStyleTest::bevelMatchesQtsPanel_data()
{
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("sunken");
    const QRect tile(0, 0, 80, 75);
    for (const bool sunken : {false, true}) {
        const char* look = sunken ? "sunken" : "raised";
        QTest::addRow("%s tile", look) << 1.0 << QPointF(3, 4) << tile << sunken;
        QTest::addRow("%s tile at scale 2", look) << 2.0 << QPointF(3, 4) << tile << sunken;
        // Off the pixel grid the lines are Qt's to place.
        QTest::addRow("%s tile at scale 1.5", look) << 1.5 << QPointF(3, 4) << tile << sunken;
        QTest::addRow("%s tile half a pixel off", look) << 1.0 << QPointF(3.5, 4) << tile << sunken;
        // Too small for the inner lines, and too small for any.
        QTest::addRow("%s 4 x 9", look) << 1.0 << QPointF(3, 4) << QRect(1, 2, 4, 9) << sunken;
        QTest::addRow("%s 5 x 5", look) << 2.0 << QPointF(3, 4) << QRect(1, 2, 5, 5) << sunken;
        QTest::addRow("%s 1 x 9", look) << 1.0 << QPointF(3, 4) << QRect(1, 2, 1, 9) << sunken;
    }
}

void ClassicStyleTest::bevelMatchesQtsPanel()
{
    QFETCH(qreal, dpr);
    QFETCH(QPointF, origin);
    QFETCH(QRect, rect);
    QFETCH(bool, sunken);
    QImage expected = canvas(dpr), actual = canvas(dpr);
    {
        QPainter p(&expected);
        p.translate(origin);
        qDrawWinPanel(&p, rect, distinct(), sunken);
    }
    {
        QPainter p(&actual);
        p.translate(origin);
        p.setPen(Qt::green); // the bevel must not depend on the painter's pen
        controls::drawWinPanel(p, rect, distinct(), sunken);
        QCOMPARE(p.pen().color(), QColor(Qt::green));
    }
    QCOMPARE(actual, expected);
}

void ClassicStyleTest::widgetsDrawAsUnderTheBaseStyle_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"cell", "disabled cell", "read-only cell", "coloured cell", "frameless cell", "list",
                             "coloured list"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void ClassicStyleTest::widgetsDrawAsUnderTheBaseStyle()
{
    QFETCH(QString, kind);
    if (qApp->devicePixelRatio() != 1 && kind.endsWith(QLatin1String("cell")) && !kind.startsWith(QLatin1String("frameless")))
        QSKIP("above scale 1 a framed cell also fills the ring inside its frame (lineEditsPaintEveryPixel)");
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Windows")));
    controls::ClassicStyle classic;

    auto draw = [&](QStyle* style) {
        std::unique_ptr<QWidget> widget;
        if (kind.endsWith(QLatin1String("list"))) {
            auto* list = new QListWidget;
            list->addItems({QStringLiteral("00ふん12びょう"), QStringLiteral("25")});
            widget.reset(list);
        } else {
            auto* edit = new QLineEdit(QStringLiteral("7"));
            edit->setEnabled(kind != QLatin1String("disabled cell"));
            edit->setReadOnly(kind == QLatin1String("read-only cell"));
            edit->setFrame(kind != QLatin1String("frameless cell"));
            widget.reset(edit);
        }
        if (kind.startsWith(QLatin1String("coloured")))
            widget->setPalette(distinct());
        widget->setStyle(style);
        widget->resize(80, 75);
        // At scale 1: rendering a widget into a scaled image scales the
        // painter, not the device, and the bevel then leaves it to Qt.
        QImage image = canvas(1);
        widget->render(&image);
        return image;
    };
    const QImage expected = draw(base.get());
    QCOMPARE(draw(&classic), expected);
}

void ClassicStyleTest::lineEditsPaintEveryPixel()
{
    // Marked opaque, a line edit has nothing painted beneath it: each of its
    // pixels must be its base or its frame, at scale 1 and (run again by
    // CTest) at scale 2.
    controls::ClassicStyle classic;
    QWidget window;
    window.setStyle(&classic);
    window.setAutoFillBackground(true);
    QPalette magenta = window.palette();
    magenta.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(magenta);
    auto* edit = new QLineEdit(&window);
    edit->setStyle(&classic);
    edit->setPalette(distinct());
    edit->setFocusPolicy(Qt::NoFocus); // no caret
    edit->setGeometry(4, 3, 80, 75);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(edit->testAttribute(Qt::WA_OpaquePaintEvent));

    const QImage shot = edit->grab().toImage();
    const QPalette p = distinct();
    const QList<QRgb> allowed{p.color(QPalette::Base).rgb(),     p.color(QPalette::Dark).rgb(),
                              p.color(QPalette::Light).rgb(),    p.color(QPalette::Shadow).rgb(),
                              p.color(QPalette::Window).rgb()};
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!allowed.contains(shot.pixel(x, y) | 0xff000000))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(shot.pixel(x, y), 8, 16)));
}

void ClassicStyleTest::buttonsReachTheirEdges_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("button") << false << false;
    QTest::newRow("pressed button") << false << true;
    QTest::newRow("default button") << true << false;
    QTest::newRow("pressed default button") << true << true;
}

void ClassicStyleTest::buttonsReachTheirEdges()
{
    // A button covers its whole 217 x 45: any button but the default one is
    // the base style's bevel of a button that can never be the default,
    // and the default one has the default frame in its outer ring.
    QFETCH(bool, isDefault);
    QFETCH(bool, pressed);
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Windows")));
    controls::ClassicStyle classic;
    auto draw = [&](QStyle* style, bool mayBeDefault) {
        QPushButton button(QStringLiteral("はじめる"));
        button.setStyle(style);
        button.setPalette(distinct());
        button.setAutoDefault(mayBeDefault);
        button.setDefault(mayBeDefault && isDefault);
        button.setDown(pressed);
        button.resize(217, 45);
        QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        // Without the window background a top-level widget would get: what
        // the button leaves unpainted stays magenta.
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage shot = draw(&classic, true);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == QColor(Qt::magenta).rgb())
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not painted").arg(x).arg(y)));
    if (!isDefault) {
        QCOMPARE(shot, draw(base.get(), false));
        return;
    }
    const QRgb frame = distinct().color(QPalette::Shadow).rgb();
    const QRect ring = shot.rect();
    for (int x = 0; x < ring.width(); ++x) {
        QCOMPARE(shot.pixel(x, ring.top()), frame);
        QCOMPARE(shot.pixel(x, ring.bottom()), frame);
    }
    for (int y = 0; y < ring.height(); ++y) {
        QCOMPARE(shot.pixel(ring.left(), y), frame);
        QCOMPARE(shot.pixel(ring.right(), y), frame);
    }
}

QTEST_MAIN(ClassicStyleTest)
#include "classic_style_test.moc"
