// The window as built: every control where the window definition puts it,
// with its text, font and colours, the focus cycle, and the state at start.
#include "tests/window/window_fixture.h"

#include "controls/colors.h"
#include "window/fonts.h"
#include "window/logo_image.h"
#include "window/window_definition.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace koropon;
using namespace koropon::drill;
using namespace koropon::controls;
using namespace koropon::window;

using window::Role;

Q_DECLARE_METATYPE(window::ControlDef)

class FormLayoutTest : public QObject {
    Q_OBJECT

    WindowFixture* fx = nullptr;

    // The control the window keeps for `def`'s role; null for a plain label.
    QWidget* byRole(const window::ControlDef& def)
    {
        auto& f = fx->f();
        switch (def.role) {
        case Role::ClockLabel: return f.clockLabel();
        case Role::Label: return nullptr;
        case Role::Logo: return f.logo();
        case Role::StartButton: return f.startButton();
        case Role::GradeButton: return f.gradeButton();
        case Role::QuitButton: return f.quitButton();
        case Role::HistoryList: return f.historyList();
        case Role::CornerTile: return f.cornerTile();
        case Role::ColumnHeader: return f.columnHeader(def.column);
        case Role::RowHeader: return f.rowHeader(def.row);
        case Role::AnswerCell: return f.answerCell(def.row, def.column);
        }
        return nullptr;
    }

private slots:
    void init() { fx = new WindowFixture; }
    void cleanup() { delete fx; }

    void windowHasFixedClientAreaTitleAndCloseOnly()
    {
        auto& f = fx->f();
        QCOMPARE(f.size(), QSize(740, 509));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), QString(" (^-^)) ころぽん"));
        const auto flags = f.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.board()->geometry(), QRect(0, 0, 740, 509));
        QCOMPARE(f.clockTimer()->interval(), 500);
        QVERIFY(!f.clockTimer()->enabled());
    }

    void everyControlMatchesTheDefinition_data()
    {
        QTest::addColumn<window::ControlDef>("def");
        for (const auto& def : window::windowDefinition())
            QTest::newRow(def.name.c_str()) << def;
    }
    void everyControlMatchesTheDefinition()
    {
        QFETCH(window::ControlDef, def);
        auto* w = fx->f().board()->findChild<QWidget*>(QString::fromStdString(def.name));
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), fx->f().board());
        QCOMPARE(w->pos(), QPoint(def.left, def.top));
        const bool isLabel = def.role == Role::Label || def.role == Role::ClockLabel;
        const bool isButton =
            def.role == Role::StartButton || def.role == Role::GradeButton || def.role == Role::QuitButton;
        // The window keeps each control by the role its row names.
        if (QWidget* kept = byRole(def))
            QCOMPARE(kept, w);
        if (!isLabel) // labels size themselves to their text
            QCOMPARE(w->size(), QSize(def.width, def.height));
        if (def.role != Role::Logo) {
            QCOMPARE(w->font().pixelSize(), def.fontPx);
            QCOMPARE(w->font().bold(), def.bold);
            const QString expected = def.face == window::Face::Gothic ? "IPAGothic" : "IPAPGothic";
            QCOMPARE(w->font().family(), expected);
            QCOMPARE(w->font().hintingPreference(), QFont::PreferNoHinting);
            QCOMPARE(QFontInfo(w->font()).family(), expected);
        }
        const QPalette& pal = w->palette();
        switch (def.role) {
        case Role::ClockLabel:
        case Role::Label: {
            auto* label = static_cast<QLabel*>(w);
            QCOMPARE(label->text(), QString::fromStdString(def.text));
            QCOMPARE(pal.color(QPalette::Window), def.color.resolved(pal));
            QCOMPARE(pal.color(QPalette::WindowText), def.fontColor.resolved(pal));
            QVERIFY(label->autoFillBackground());
            break;
        }
        case Role::StartButton:
        case Role::GradeButton:
        case Role::QuitButton: {
            auto* button = static_cast<QPushButton*>(w);
            QCOMPARE(button->text(), QString::fromStdString(def.text));
            QCOMPARE(w->toolTip(), QString::fromStdString(def.hint));
            break;
        }
        case Role::CornerTile:
        case Role::ColumnHeader:
        case Role::RowHeader: {
            auto* tile = static_cast<window::HeaderTile*>(w);
            QCOMPARE(tile->text(), QString::fromStdString(def.text));
            QCOMPARE(tile->color(), def.color);
            QCOMPARE(tile->fontColor(), def.fontColor);
            break;
        }
        case Role::AnswerCell: {
            auto* edit = static_cast<AlignedEdit*>(w);
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->color(), def.color);
            QCOMPARE(edit->fontColor(), def.fontColor);
            QCOMPARE(edit->textAlignment(), TextAlignment::Center);
            QCOMPARE(edit->maxChars(), 2);
            break;
        }
        case Role::HistoryList:
            QCOMPARE(pal.color(QPalette::Base), def.color.resolved(pal));
            QCOMPARE(pal.color(QPalette::Text), def.fontColor.resolved(pal));
            break;
        default:
            break;
        }
        QVERIFY(w->toolTip().isEmpty() || isButton);
    }

    // The window's numbers written out once more, by hand and in the board's
    // own terms, so that a wrong entry in the definition table (which the
    // test above only compares the built widgets with) is caught.
    void definitionHoldsTheWindowsNumbers_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<bool>("fixedPitch");
        QTest::addColumn<Color>("fontColor");
        QTest::addColumn<Color>("color");
        QTest::newRow("Label1") << QRect(502, 14, 224, 33) << -1 << 32 << true << kBlue << kMoneyGreen;
        QTest::newRow("Label2") << QRect(535, 181, 72, 24) << -1 << 24 << true << kTeal << kMoneyGreen;
        QTest::newRow("Label3") << QRect(668, 168, 48, 24) << -1 << 24 << true << kTeal << kMoneyGreen;
        QTest::newRow("Label5") << QRect(668, 190, 48, 24) << -1 << 24 << true << kTeal << kMoneyGreen;
        QTest::newRow("Label4") << QRect(8, 490, 387, 13) << -1 << 13 << false << kTeal << kMoneyGreen;
        QTest::newRow("Image1") << QRect(8, 458, 192, 27) << -1 << 12 << false << kText << kMoneyGreen;
        QTest::newRow("Button2") << QRect(504, 59, 217, 45) << 0 << 35 << true << kNavy << kButton;
        QTest::newRow("Button3") << QRect(504, 111, 217, 45) << 40 << 35 << true << kNavy << kButton;
        QTest::newRow("Button1") << QRect(504, 459, 217, 45) << 42 << 35 << true << kNavy << kButton;
        QTest::newRow("ListBox3") << QRect(492, 216, 238, 236) << 41 << 21 << true << kTeal << kBase;
        // The board's tiles: their places in tab order; where they lie is
        // boardTilesMeetEdgeToEdgeFromTheCorner's.
        QTest::newRow("StaticText1") << QRect() << 4 << 72 << true << kTeal << kButton;
        for (int c = 1; c <= 5; ++c)
            QTest::newRow(qPrintable(QString("StaticText%1").arg(c + 1)))
                << QRect() << 4 + c << 72 << true << kTeal << kButton;
        for (int r = 1; r <= 5; ++r)
            QTest::newRow(qPrintable(QString("StaticText%1").arg(r + 11)))
                << QRect() << 9 + r << 72 << true << kTeal << kButton;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                QTest::newRow(qPrintable(QString("Edit%1").arg(5 * (r - 1) + c)))
                    << QRect() << 14 + 5 * (r - 1) + c << 72 << true << kNavy << kToolTipBase;
    }
    void definitionHoldsTheWindowsNumbers()
    {
        QFETCH(QRect, rect);
        QFETCH(int, tab);
        QFETCH(int, fontPx);
        QFETCH(bool, fixedPitch);
        QFETCH(Color, fontColor);
        QFETCH(Color, color);
        const auto& table = window::windowDefinition();
        const QByteArray name = QTest::currentDataTag();
        const auto def = std::find_if(table.begin(), table.end(), [&](const auto& d) { return name == d.name.c_str(); });
        QVERIFY(def != table.end());
        if (!rect.isNull())
            QCOMPARE(QRect(def->left, def->top, def->width, def->height), rect);
        QCOMPARE(def->tab, tab);
        QCOMPARE(def->fontPx, fontPx);
        QCOMPARE(def->face == window::Face::Gothic, fixedPitch);
        QCOMPARE(def->fontColor, fontColor);
        QCOMPARE(def->color, color);
    }
    // The board as the child sees it: 6 x 6 tiles of 80 x 75 from (4, 3),
    // each against its neighbours with no gap or overlap, the corner at the
    // top left, the headers along the top and the left edge.
    void boardTilesMeetEdgeToEdgeFromTheCorner()
    {
        auto& f = fx->f();
        const auto tileAt = [&](int c, int r) -> QWidget* {
            if (c == 0 && r == 0)
                return f.cornerTile();
            if (r == 0)
                return f.columnHeader(c);
            if (c == 0)
                return f.rowHeader(r);
            return f.answerCell(r, c);
        };
        QCOMPARE(tileAt(0, 0)->geometry().topLeft(), QPoint(4, 3));
        for (int r = 0; r <= 5; ++r) {
            for (int c = 0; c <= 5; ++c) {
                const QRect g = tileAt(c, r)->geometry();
                QCOMPARE(g.size(), QSize(80, 75));
                if (c > 0)
                    QCOMPARE(g.topLeft(), tileAt(c - 1, r)->geometry().topRight() + QPoint(1, 0));
                if (r > 0)
                    QCOMPARE(g.topLeft(), tileAt(c, r - 1)->geometry().bottomLeft() + QPoint(0, 1));
            }
        }
    }

    void definitionHoldsEveryControlOnce()
    {
        QStringList names;
        for (const auto& def : window::windowDefinition())
            names << QString::fromStdString(def.name);
        QCOMPARE(names.size(), 10 + 36); // the single controls and the board's tiles
        QCOMPARE(names.removeDuplicates(), 0);
    }

    void footerHasIdeographicSpaceBeforeItsJapanesePart()
    {
        QVERIFY(fx->f().board()->findChild<window::OpaqueLabel*>("Label4")->text().contains(QString::fromUtf8("2005\u3000ガンバレ")));
    }

    void clockLabelGrowsWithItsTextKeepingItsCorner()
    {
        auto* label = fx->f().clockLabel();
        const int before = label->width();
        label->setText("100ふん00びょう");
        QVERIFY(label->width() > before);
        QCOMPARE(label->pos(), QPoint(502, 14));
    }

    void answerCellsLineUpWithTheirHeaders()
    {
        auto& f = fx->f();
        for (int k = 1; k <= 25; ++k) {
            QCOMPARE(f.answerCells()[k - 1]->x(), f.columnHeader((k - 1) % 5 + 1)->x());
            QCOMPARE(f.answerCells()[k - 1]->y(), f.rowHeader((k - 1) / 5 + 1)->y());
        }
        QVERIFY(f.cornerTile()->x() != f.answerCell(1, 1)->x() && f.cornerTile()->y() != f.answerCell(1, 1)->y());
    }

    void tabOrderListFollowsTabPlaces()
    {
        auto& f = fx->f();
        QStringList names;
        for (QWidget* w : f.tabOrderList())
            names << w->objectName();
        QStringList expected{"Panel2", "Button2", "StaticText1", "StaticText2", "StaticText3", "StaticText4",
                             "StaticText5", "StaticText6"};
        for (int i = 12; i <= 16; ++i)
            expected << QString("StaticText%1").arg(i);
        for (int k = 1; k <= 25; ++k)
            expected << QString("Edit%1").arg(k);
        expected << "Button3" << "ListBox3" << "Button1";
        QCOMPARE(names, expected);
    }

    void forwardFocusCycleVisitsTabStopsOnly()
    {
        auto& f = fx->f();
        QCOMPARE(fx->focus(), f.startButton());
        QStringList visited;
        for (int i = 0; i < 29; ++i) {
            QVERIFY(f.selectNext(window::Direction::Forward));
            visited << fx->focus()->objectName();
        }
        QStringList expected;
        for (int k = 1; k <= 25; ++k)
            expected << QString("Edit%1").arg(k);
        expected << "Button3" << "ListBox3" << "Button1" << "Button2";
        QCOMPARE(visited, expected);
    }

    void startsWithAnEmptyBoardAndTheClockAtZero()
    {
        auto& f = fx->f();
        QCOMPARE(f.clockLabel()->text(), QString("00ふん00びょう"));
        QCOMPARE(f.cornerTile()->text(), QString("+"));
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(f.columnHeader(i)->text().isEmpty());
            QVERIFY(f.rowHeader(i)->text().isEmpty());
        }
        QCOMPARE(f.historyList()->count(), 0);
        QCOMPARE(f.columnHeaders().count(), 0);
        QCOMPARE(f.answers().cells(0, 0), std::string());
    }

    void logoIsReadButNotDecodedUntilPainted()
    {
        // A window of its own, built but never shown, so nothing has painted it.
        window::DrillWindow::Counters counters;
        counters.tickCount = [] { return 0u; };
        counters.performanceCounter = [] { return std::optional<std::uint64_t>(0); };
        window::DrillWindow hidden(counters);
        JpegImage& logo = hidden.logo()->picture();
        QCOMPARE(logo.width(), 192);
        QCOMPARE(logo.height(), 27);
        QVERIFY(logo.progressiveEncoding());
        QVERIFY(!logo.decoded());

        const QImage shot = hidden.logo()->grab().toImage();
        QVERIFY(logo.decoded());
        QCOMPARE(shot.size(), QSize(192, 27));
        QCOMPARE(shot.pixelColor(100, 13), logo.bitmap().pixelColor(100, 13));
        QVERIFY(fx->errors.isEmpty());
    }

    void headerTileShowsItsColourAndARaisedEdge()
    {
        auto* tile = fx->f().columnHeader(1);
        tile->setColor(kLime);
        const QImage img = tile->grab().toImage();
        QCOMPARE(img.pixelColor(40, 70), QColor(0, 255, 0));
        QVERIFY(img.pixelColor(0, 0) != QColor(0, 255, 0));
        QVERIFY(img.pixelColor(79, 74) != img.pixelColor(0, 0)); // light top-left, dark bottom-right
    }

    void pinnedApplicationFontDrawsInTheSameFace()
    {
        const QFont before = QApplication::font();
        const QFontInfo face(before);
        window::pinApplicationFont();
        const QFont pinned = QApplication::font();
        QApplication::setFont(before);
        QCOMPARE(pinned.families(), QStringList{face.family()});
        QCOMPARE(QFontInfo(pinned).family(), face.family());
        QCOMPARE(QFontInfo(pinned).pixelSize(), face.pixelSize());
        QCOMPARE(pinned.styleStrategy(), before.styleStrategy());
    }
};

QTEST_MAIN(FormLayoutTest)
#include "layout_test.moc"
