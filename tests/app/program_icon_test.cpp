// The program's icon: drawn sharp at every size a title bar or a task
// switcher asks for, the same emblem as the menu entry's icon, and carried by
// every window of the application.
#include "app/application.h"
#include "app/program_icon.h"

#include <QtTest>

#include <QFile>
#include <QMessageBox>
#include <QXmlStreamReader>

using namespace koropon::app;

namespace {

// A point of the menu entry's icon, on its 26-unit grid, and the colour the
// icon file gives it.
struct Sample {
    QString what;
    QPointF at;
    QColor color;
};

QColor svgColor(QStringView value) { return QColor(value.toString()); }

// Where the icon file's shapes can be told apart: inside the rounded square
// off every circle, on the ring, inside the disc away from the highlight, and
// the highlight's centre.
QList<Sample> samplesOfIconFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<Sample> samples;
    int circle = 0;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        const auto num = [&a](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == u"rect") {
            samples.append({"ground", {num("x") + 3, num("y") + 3}, svgColor(a.value("fill"))});
        } else if (xml.name() == u"circle") {
            const QPointF c(num("cx"), num("cy"));
            if (circle == 0)
                samples.append({"ring", c + QPointF(num("r"), 0), svgColor(a.value("stroke"))});
            else if (circle == 1)
                samples.append({"disc", c + QPointF(num("r") / 3, num("r") / 3), svgColor(a.value("fill"))});
            else
                samples.append({"highlight", c, svgColor(a.value("fill"))});
            ++circle;
        }
    }
    return samples;
}

int distance(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue())
        + qAbs(a.alpha() - b.alpha());
}

} // namespace

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void drawnAsTheMenuEntrysIcon_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : kProgramIconSizes)
            QTest::addRow("%d px", size) << size;
    }
    void drawnAsTheMenuEntrysIcon()
    {
        QFETCH(int, size);
        const QList<Sample> samples = samplesOfIconFile(QStringLiteral(KOROPON_ICON_FILE));
        QCOMPARE(samples.size(), 4);
        const QImage icon = drawProgramIcon(size);
        QCOMPARE(icon.size(), QSize(size, size));
        // Outside the rounded corner the title bar shows through, but for a
        // blend of the curve at the smallest sizes.
        QVERIFY2(icon.pixelColor(0, 0).alpha() < 64, qPrintable(QString::number(icon.pixelColor(0, 0).alpha())));
        for (const Sample& s : samples) {
            const QPointF at = s.at * size / 26;
            const QColor got = icon.pixelColor(qMin(int(at.x()), size - 1), int(at.y()));
            // Below 24 pixels a shape is a few pixels across and each of
            // them a blend of its edges.
            QVERIFY2(distance(got, s.color) < (size < 24 ? 200 : 40),
                     qPrintable(QStringLiteral("%1 at %2 px is %3, the icon file has %4")
                                    .arg(s.what).arg(size).arg(got.name(QColor::HexArgb), s.color.name(QColor::HexArgb))));
        }
    }

    void everySizeIsDrawnNotScaled()
    {
        // A pixmap of its own for every size, so that neither a 16 px title
        // bar nor a scale-2 task switcher gets a scaled copy of another.
        QList<QSize> want;
        for (const int size : kProgramIconSizes)
            want.append(QSize(size, size));
        QCOMPARE(programIcon().availableSizes(), want);
    }

    void everyWindowOfTheProgramCarriesIt()
    {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), programIcon().availableSizes());
        QCOMPARE(icon.pixmap(48).toImage(), drawProgramIcon(48).convertToFormat(icon.pixmap(48).toImage().format()));
        QWidget window;
        QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
        QMessageBox box(QMessageBox::Critical, "t", "m");
        QCOMPARE(box.windowIcon().cacheKey(), icon.cacheKey());
    }
};

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    ProgramIconTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_icon_test.moc"
