// A header tile is drawn once and then copied from the pixmap cache: a tile
// must still show every change, and fill all of itself at any pixel ratio.
// Run at scale 1 and, by CTest, again with QT_SCALE_FACTOR=2.
#include "controls/colors.h"
#include "window/board_widgets.h"
#include "window/fonts.h"

#include <QPixmapCache>
#include <QtTest>

#include <functional>

using namespace koropon;
using namespace koropon::controls;
using namespace koropon::window;

using Change = std::function<void(window::HeaderTile&)>;
Q_DECLARE_METATYPE(Change)

namespace {

struct Board {
    QWidget window;
    window::HeaderTile* tile = new window::HeaderTile(&window);

    Board()
    {
        window.resize(200, 200);
        tile->setGeometry(4, 3, 80, 75);
        tile->setFont(window::makeFont(window::Face::Gothic, 72));
        tile->setText(QStringLiteral("7"));
        tile->setColor(controls::kButton);
        tile->setFontColor(controls::kTeal);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
    QImage shot() const { return tile->grab().toImage(); }
};

} // namespace

class HeaderTileTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QPixmapCache::clear(); }

    void showsEveryChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<Change>("setup"); // what the tile shows before the change
        const Change asBuilt = [](auto&) {};
        QTest::newRow("text") << Change([](auto& t) { t.setText(QStringLiteral("1")); }) << asBuilt;
        QTest::newRow("empty text") << Change([](auto& t) { t.setText(QString()); }) << asBuilt;
        QTest::newRow("colour") << Change([](auto& t) { t.setColor(controls::kLime); }) << asBuilt;
        QTest::newRow("font colour") << Change([](auto& t) { t.setFontColor(controls::kNavy); }) << asBuilt;
        QTest::newRow("font") << Change([](auto& t) { t.setFont(window::makeFont(window::Face::PGothic, 60)); }) << asBuilt;
        QTest::newRow("size") << Change([](auto& t) { t.resize(70, 75); }) << asBuilt;
        QTest::newRow("palette's bevel") << Change([](auto& t) {
            QPalette p = t.palette();
            p.setColor(QPalette::Shadow, QColor(200, 0, 0));
            t.setPalette(p);
        }) << asBuilt;
        // A palette role follows the palette even though the tile's own
        // colour value stays the same.
        QTest::newRow("palette role") << Change([](auto& t) {
            QPalette p = t.palette();
            p.setColor(QPalette::Button, QColor(10, 200, 10));
            t.setPalette(p);
        }) << asBuilt;
        // Small Latin text is where the hinting moves outlines.
        QTest::newRow("hinting") << Change([](auto& t) {
            QFont hinted = t.font();
            hinted.setHintingPreference(QFont::PreferFullHinting);
            t.setFont(hinted);
        }) << Change([](auto& t) {
            t.setFont(window::makeFont(window::Face::PGothic, 13));
            t.setText(QStringLiteral("Since 2005"));
        });
    }
    void showsEveryChange()
    {
        QFETCH(Change, change);
        QFETCH(Change, setup);
        Board board;
        setup(*board.tile);
        const QImage before = board.shot();
        change(*board.tile);
        const QImage after = board.shot();
        QVERIFY(after != before);
        // Drawn afresh, with nothing kept from before.
        QPixmapCache::clear();
        QCOMPARE(after, board.shot());
    }

    void fillsItselfInsideTheBevel()
    {
        // The bevel's lines are one device pixel wide at any scale; the two
        // pixels inside them belong to the tile, not to whatever was below.
        Board board;
        board.tile->setColor(controls::kLime);
        const QImage shot = board.shot();
        const qreal dpr = shot.devicePixelRatio();
        const int middle = shot.height() / 2;
        for (int x = 2; x < 2 * dpr + 2; ++x)
            QCOMPARE(shot.pixelColor(x, middle), QColor(Qt::green));
        QCOMPARE(shot.pixelColor(0, middle), board.tile->palette().color(QPalette::Light));
    }
};

QTEST_MAIN(HeaderTileTest)
#include "header_tile_test.moc"
