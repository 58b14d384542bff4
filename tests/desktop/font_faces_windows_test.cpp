// On Windows the window draws in the design's own faces where they are
// installed: here two fonts that carry their English names, as an English
// Windows with the Japanese fonts lists them.
#include "desktop/font_faces.h"

#include <QtTest>

#include <QFontDatabase>
#include <QFontInfo>

using namespace koropon::desktop;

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
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<QString>("family");
        QTest::newRow("fixed-pitch Gothic") << false << "MS Gothic";
        QTest::newRow("proportional Gothic") << true << "MS PGothic";
    }
    void designFacesAreChosenWherePresent()
    {
        QFETCH(bool, proportional);
        QFETCH(QString, family);
        QCOMPARE(gothicFamily(proportional), family);
        QFont font(gothicFamily(proportional));
        font.setPixelSize(24);
        QCOMPARE(QFontInfo(font).family(), family);
    }
};

QTEST_MAIN(FontFacesWindowsTest)
#include "font_faces_windows_test.moc"
