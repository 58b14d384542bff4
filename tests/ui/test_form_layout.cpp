// The window as built: every control where the window definition puts it,
// with its text, font and colours, the focus cycle, and the state at start.
#include "form_fixture.h"

#include "controls/color_qt.h"
#include "drill/colors.h"
#include "fonts.h"
#include "form_definition.h"
#include "jpeg_image.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

using namespace drill;
using ui::ControlKind;

Q_DECLARE_METATYPE(ui::ControlDef)

class FormLayoutTest : public QObject {
    Q_OBJECT

    FormFixture* fx = nullptr;

private slots:
    void init() { fx = new FormFixture; }
    void cleanup() { delete fx; }

    void windowHasFixedClientAreaCaptionAndCloseOnly()
    {
        auto& f = fx->f();
        QCOMPARE(f.size(), QSize(740, 509));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), QString(" (^-^)) ころぽん"));
        const auto flags = f.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(f.Panel2->geometry(), QRect(0, 0, 740, 509));
        QCOMPARE(f.Timer1->Interval(), 500);
        QVERIFY(!f.Timer1->Enabled());
    }

    void everyControlMatchesTheDefinition_data()
    {
        QTest::addColumn<ui::ControlDef>("def");
        for (const auto& def : ui::FormDefinition())
            if (def.kind != ControlKind::Hidden)
                QTest::newRow(def.name) << def;
    }
    void everyControlMatchesTheDefinition()
    {
        QFETCH(ui::ControlDef, def);
        auto* w = fx->f().Panel2->findChild<QWidget*>(def.name);
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), fx->f().Panel2);
        QCOMPARE(w->pos(), QPoint(def.left, def.top));
        if (def.kind != ControlKind::Label) // labels size themselves to their text
            QCOMPARE(w->size(), QSize(def.width, def.height));
        if (def.kind != ControlKind::Image) {
            QCOMPARE(w->font().pixelSize(), def.fontPx);
            QCOMPARE(w->font().bold(), def.bold);
            const QString expected = def.face == ui::Face::Gothic ? "IPAGothic" : "IPAPGothic";
            QCOMPARE(w->font().family(), expected);
            QCOMPARE(w->font().hintingPreference(), QFont::PreferNoHinting);
            QCOMPARE(QFontInfo(w->font()).family(), expected);
        }
        const QPalette& pal = w->palette();
        switch (def.kind) {
        case ControlKind::Label: {
            auto* label = static_cast<QLabel*>(w);
            QCOMPARE(label->text(), QString::fromUtf8(def.text));
            QCOMPARE(pal.color(QPalette::Window), ToQColor(def.color, pal));
            QCOMPARE(pal.color(QPalette::WindowText), ToQColor(def.fontColor, pal));
            QVERIFY(label->autoFillBackground());
            break;
        }
        case ControlKind::Button: {
            auto* button = static_cast<QPushButton*>(w);
            QCOMPARE(button->text(), QString::fromUtf8(def.text));
            QCOMPARE(w->property("Hint").toString(), QString::fromUtf8(def.hint));
            QVERIFY(w->property("ShowHint").toBool());
            break;
        }
        case ControlKind::StaticText: {
            auto* tile = static_cast<ui::TStaticText*>(w);
            QCOMPARE(tile->Caption(), QString::fromUtf8(def.text));
            QCOMPARE(tile->Color(), def.color);
            QCOMPARE(tile->FontColor(), def.fontColor);
            break;
        }
        case ControlKind::AlignedEdit: {
            auto* edit = static_cast<TAlignedEdit*>(w);
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->Color(), def.color);
            QCOMPARE(edit->FontColor(), def.fontColor);
            QCOMPARE(edit->Alignment(), taCenter);
            QCOMPARE(edit->MaxLength(), 2);
            break;
        }
        case ControlKind::ListBox:
            QCOMPARE(pal.color(QPalette::Base), ToQColor(def.color, pal));
            QCOMPARE(pal.color(QPalette::Text), ToQColor(def.fontColor, pal));
            break;
        default:
            break;
        }
        QVERIFY(!w->property("ShowHint").toBool() || def.kind == ControlKind::Button);
    }

    void footerHasIdeographicSpaceBeforeItsJapanesePart()
    {
        QVERIFY(fx->f().Label4->Caption().contains(QString::fromUtf8("2005\u3000ガンバレ")));
    }

    void clockLabelGrowsWithItsTextKeepingItsCorner()
    {
        auto* label = fx->f().Label1;
        const int before = label->width();
        label->SetCaption("100ふん00びょう");
        QVERIFY(label->width() > before);
        QCOMPARE(label->pos(), QPoint(502, 14));
    }

    void answerCellsLineUpWithTheirHeaders()
    {
        auto& f = fx->f();
        for (int k = 1; k <= 25; ++k) {
            QCOMPARE(f.Edit(k)->x(), f.StaticText((k - 1) % 5 + 2)->x());
            QCOMPARE(f.Edit(k)->y(), f.StaticText((k - 1) / 5 + 12)->y());
        }
        QVERIFY(f.StaticText(1)->x() != f.Edit(1)->x() && f.StaticText(1)->y() != f.Edit(1)->y());
    }

    void tabOrderListFollowsTabPlaces()
    {
        auto& f = fx->f();
        QStringList names;
        for (QWidget* w : f.TabOrderList())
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
        QCOMPARE(fx->focus(), f.Button2);
        QStringList visited;
        for (int i = 0; i < 29; ++i) {
            QVERIFY(f.SelectNext(true));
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
        QCOMPARE(f.Label1->Caption(), QString("00ふん00びょう"));
        QCOMPARE(f.StaticText(1)->Caption(), QString("+"));
        for (int i : {2, 3, 4, 5, 6, 12, 13, 14, 15, 16})
            QVERIFY(f.StaticText(i)->Caption().isEmpty());
        QCOMPARE(f.ListBox3->count(), 0);
        QCOMPARE(f.ListBox1.Count(), 0);
        QCOMPARE(f.StringGrid1.Cells(0, 0), std::string());
    }

    void logoIsReadButNotDecodedUntilPainted()
    {
        auto& f = fx->f();
        QCOMPARE(f.Image1->Picture().Width(), 192);
        QCOMPARE(f.Image1->Picture().Height(), 27);
        QVERIFY(f.Image1->Picture().ProgressiveEncoding());
        const QImage shot = f.Image1->grab().toImage();
        QCOMPARE(shot.size(), QSize(192, 27));
        QVERIFY(fx->errors.isEmpty());
    }

    void headerTileShowsItsColourAndARaisedEdge()
    {
        auto* tile = fx->f().StaticText(2);
        tile->SetColor(clLime);
        const QImage img = tile->grab().toImage();
        QCOMPARE(img.pixelColor(40, 70), QColor(0, 255, 0));
        QVERIFY(img.pixelColor(0, 0) != QColor(0, 255, 0));
        QVERIFY(img.pixelColor(79, 74) != img.pixelColor(0, 0)); // light top-left, dark bottom-right
    }

    void pinnedApplicationFontDrawsInTheSameFace()
    {
        const QFont before = QApplication::font();
        const QFontInfo face(before);
        ui::PinApplicationFont();
        const QFont pinned = QApplication::font();
        QApplication::setFont(before);
        QCOMPARE(pinned.families(), QStringList{face.family()});
        QCOMPARE(QFontInfo(pinned).family(), face.family());
        QCOMPARE(QFontInfo(pinned).pixelSize(), face.pixelSize());
        QCOMPARE(pinned.styleStrategy(), before.styleStrategy());
    }
};

QTEST_MAIN(FormLayoutTest)
#include "test_form_layout.moc"
