// On Windows the window draws in the design's own faces where they are
// installed: here two fonts that carry their English names, as an English
// Windows with the Japanese fonts lists them.
#include "window/font_faces.h"
#include "window/fonts.h"

#include <QtTest>

#include <QFontDatabase>
#include <QFontInfo>

using namespace koropon::window;

Q_DECLARE_METATYPE(koropon::window::Face)

class FontFacesWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Made by the build from the IPA faces (rename_font.py), beside the
        // test program.
        for (const char* file : {"design-fonts/gothic.ttf", "design-fonts/pgothic.ttf"}) {
            const QString path = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(file);
            QVERIFY2(QFontDatabase::addApplicationFont(path) >= 0, qPrintable(path));
        }
    }

    void designFacesAreChosenWherePresent_data()
    {
        QTest::addColumn<Face>("face");
        QTest::addColumn<QString>("family");
        QTest::newRow("fixed-pitch Gothic") << Face::Gothic << "MS Gothic";
        QTest::newRow("proportional Gothic") << Face::PGothic << "MS PGothic";
    }
    void designFacesAreChosenWherePresent()
    {
        QFETCH(Face, face);
        QFETCH(QString, family);
        QCOMPARE(faceFamily(face), family);
        QCOMPARE(QFontInfo(makeFont(face, 24)).family(), family);
    }
};

QTEST_MAIN(FontFacesWindowsTest)
#include "font_faces_windows_test.moc"
