// The design's palette: the light one the window was pictured in, and kept by
// every window of the program when the desktop's palette is another.
#include "app/design_palette.h"
#include "controls/classic_style.h"
#include "hints/hint_window.h"

#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QToolTip>

using namespace koropon;

namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Every colour of `actual` that differs from `expected`, one per line.
QString differences(const QPalette& actual, const QPalette& expected)
{
    QString out;
    for (QPalette::ColorGroup g : kGroups)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = QPalette::ColorRole(r);
            if (actual.color(g, role).rgba() != expected.color(g, role).rgba())
                out += QStringLiteral("group %1 role %2: %3, expected %4\n")
                           .arg(int(g))
                           .arg(r)
                           .arg(actual.color(g, role).name(QColor::HexArgb),
                                expected.color(g, role).name(QColor::HexArgb));
        }
    return out;
}

// A desktop palette as a dark style gives it.
QPalette darkDesktopPalette()
{
    QPalette dark(QColor(50, 50, 50));
    dark.setColor(QPalette::Base, QColor(36, 36, 36));
    dark.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    dark.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    return dark;
}

} // namespace

class DesignPaletteTest : public QObject {
    Q_OBJECT

private slots:
    // Guards against a changed look under the light palette: the design's
    // palette is, colour for colour, the one Qt gives the program on a desktop
    // without a colour scheme (this test's offscreen platform), before the
    // program pins anything.
    void isThePaletteOfADesktopWithoutColourScheme()
    {
        const QString diff = differences(QApplication::palette(), app::designPalette());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Guards against a desktop palette reaching a window of the program: after
    // a dark one, pinning gives the main window's widgets, the error box and
    // the hint (whose colours come from the tool tip palette) the design's.
    void reachesEveryWindowOverADarkDesktop()
    {
        QApplication::setPalette(darkDesktopPalette());
        QToolTip::setPalette(darkDesktopPalette());
        app::pinDesignPalette();
        const QPalette design = app::designPalette();
        QWidget window;
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Koropon"), QStringLiteral("x"));
        hints::EnlargedHintWindow hint;
        QString diff = differences(window.palette(), design) + differences(box.palette(), design)
                       + differences(hint.palette(), design) + differences(QToolTip::palette(), design);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

int main(int argc, char** argv)
{
    // As the program starts: the classic style first, then the application.
    QApplication::setStyle(new controls::ClassicStyle);
    QApplication app(argc, argv);
    DesignPaletteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "design_palette_test.moc"
