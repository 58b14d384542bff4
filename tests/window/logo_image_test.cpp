// The logo is decoded by libjpeg behind our own error manager: its header is
// read when the window is built, its pixels on the first paint, and every
// library error surfaces as JpegError carrying libjpeg's own message code.
#include "controls/error_box.h"
#include "resources/logo.h"
#include "window/logo_image.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

#include <cstdio>
#include <functional>

#include <jpeglib.h>
#include <jerror.h>

using namespace koropon;
using namespace koropon::controls;
using namespace koropon::window;
using namespace koropon::resources;

namespace {

constexpr uchar kSOF2 = 0xC2;
constexpr uchar kDHT = 0xC4;
constexpr uchar kSOS = 0xDA;
constexpr uchar kEOI = 0xD9;

// Offset of the 0xFF of the n-th (from 0) `marker` segment, walking the
// segment lengths and skipping each scan's entropy-coded data; -1 if absent.
qsizetype markerOffset(const QByteArray& jpeg, uchar marker, int n = 0)
{
    const auto at = [&](qsizetype i) { return static_cast<uchar>(jpeg.at(i)); };
    qsizetype i = 2; // after SOI
    while (i + 3 < jpeg.size() && at(i) == 0xFF && at(i + 1) != kEOI) {
        if (at(i + 1) == marker && n-- == 0)
            return i;
        qsizetype next = i + 2 + (at(i + 2) << 8 | at(i + 3));
        if (at(i + 1) == kSOS) {
            // Entropy-coded data ends at the first 0xFF that is neither a
            // stuffed zero nor a restart marker.
            while (next + 1 < jpeg.size()
                   && !(at(next) == 0xFF && at(next + 1) != 0
                        && (at(next + 1) < 0xD0 || at(next + 1) > 0xD7)))
                ++next;
        }
        i = next;
    }
    return -1;
}

QByteArray patched(QByteArray jpeg, uchar marker, int n, int offsetInSegment, uchar value)
{
    const qsizetype at = markerOffset(jpeg, marker, n);
    Q_ASSERT(at >= 0);
    jpeg[at + offsetInSegment] = static_cast<char>(value);
    return jpeg;
}

QString expectedMessage(int libjpegCode)
{
    return QStringLiteral("JPEG エラー #%1").arg(libjpegCode);
}

// The message of the JpegError that `action` throws, or a note saying what
// happened instead.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const JpegError& error) {
        return QString::fromUtf8(error.what());
    } catch (const std::exception& error) {
        return QStringLiteral("not EJPEG: ") + QString::fromUtf8(error.what());
    }
    return QStringLiteral("no exception");
}

bool isRedLettering(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool isDark(QRgb pixel)
{
    return qRed(pixel) < 48 && qGreen(pixel) < 48 && qBlue(pixel) < 48;
}

QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB888);
}

} // namespace

class JpegImageTest : public QObject {
    Q_OBJECT

    QStringList reports_;

private slots:
    void init()
    {
        reports_.clear();
        setErrorReporter([this](const QString&, const QString& text) { reports_ << text; });
    }
    void cleanup() { setErrorReporter({}); }

    void logoHeaderTellsSizeAndProgressiveMode()
    {
        JpegImage logo;
        logo.loadFromBytes(logoJpeg());
        QCOMPARE(logo.width(), 192);
        QCOMPARE(logo.height(), 27);
        QCOMPARE(logo.components(), 3);
        QCOMPARE(logo.colorSpace(), JpegColorSpace::YCbCr);
        QVERIFY(logo.progressiveEncoding());
    }

    void logoDecodesToFullScaleRgbOfRedLetteringOnBlack()
    {
        JpegImage logo;
        logo.loadFromBytes(logoJpeg());
        const QImage& bitmap = logo.bitmap();
        QCOMPARE(bitmap.size(), QSize(192, 27));
        QCOMPARE(bitmap.format(), QImage::Format_RGB888);

        int red = 0, dark = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                red += isRedLettering(bitmap.pixel(x, y));
                dark += isDark(bitmap.pixel(x, y));
            }
        }
        QVERIFY2(red > 100, qPrintable(QString::number(red)));
        QVERIFY2(dark > bitmap.width() * bitmap.height() / 2, qPrintable(QString::number(dark)));
        for (const QPoint corner : {QPoint(0, 0), QPoint(191, 0), QPoint(0, 26), QPoint(191, 26)})
            QVERIFY(isDark(bitmap.pixel(corner)));
    }

    // Guards the row copy and the colour conversion against a second,
    // independent decoder of the same bytes.
    void logoPixelsMatchQtsOwnDecoder()
    {
        const QImage reference =
            QImage::fromData(logoJpeg(), "JPEG").convertToFormat(QImage::Format_RGB888);
        if (reference.isNull())
            QSKIP("Qt's JPEG plugin is not installed");
        JpegImage logo;
        logo.loadFromBytes(logoJpeg());
        const QImage& bitmap = logo.bitmap();
        int worst = 0;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb ours = bitmap.pixel(x, y), theirs = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(ours) - qRed(theirs)),
                                  std::abs(qGreen(ours) - qGreen(theirs)),
                                  std::abs(qBlue(ours) - qBlue(theirs))});
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    void grayscalePictureDecodesToEqualRgbChannels()
    {
        QImage ramp(32, 8, QImage::Format_Grayscale8);
        for (int y = 0; y < ramp.height(); ++y)
            for (int x = 0; x < ramp.width(); ++x)
                ramp.scanLine(y)[x] = static_cast<uchar>(x * 8);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!ramp.save(&buffer, "JPEG", 100))
            QSKIP("Qt's JPEG plugin is not installed");

        JpegImage picture;
        picture.loadFromBytes(buffer.data());
        QCOMPARE(picture.colorSpace(), JpegColorSpace::Grayscale);
        QCOMPARE(picture.components(), 1);
        const QImage& bitmap = picture.bitmap();
        QCOMPARE(bitmap.format(), QImage::Format_RGB888);
        for (int x = 0; x < ramp.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, 4);
            QCOMPARE(qGreen(pixel), qRed(pixel));
            QCOMPARE(qBlue(pixel), qRed(pixel));
            QVERIFY2(std::abs(qRed(pixel) - x * 8) <= 3, qPrintable(QString::number(x)));
        }
    }

    void damagedPictureFailsWithLibjpegsCode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("libjpegCode");
        QTest::addColumn<bool>("headerFails");

        const QByteArray logo = logoJpeg();
        // Header damage: found when the window is built.
        QTest::newRow("no bytes") << QByteArray() << int(JERR_INPUT_EMPTY) << true;
        QTest::newRow("not a JPEG") << QByteArray("GIF89a\x01\0\x01\0", 10) << int(JERR_NO_SOI) << true;
        QTest::newRow("zero width in frame header")
            << patched(patched(logo, kSOF2, 0, 7, 0), kSOF2, 0, 8, 0) << int(JERR_EMPTY_IMAGE) << true;
        QTest::newRow("cut before the first scan")
            << logo.left(markerOffset(logo, kSOS)) << int(JERR_SOF_NO_SOS) << true;
        // Damage past the first scan: found only when the pixels are decoded.
        QTest::newRow("second scan names a missing component")
            << patched(logo, kSOS, 1, 5, 9) << int(JERR_BAD_COMPONENT_ID) << false;
        QTest::newRow("second scan uses an undefined Huffman table")
            << patched(logo, kSOS, 1, 6, 0x03) << int(JERR_NO_HUFF_TABLE) << false;
        QTest::newRow("second scan's spectral range reversed")
            << patched(patched(logo, kSOS, 1, 7, 5), kSOS, 1, 8, 1) << int(JERR_BAD_PROGRESSION) << false;
        QTest::newRow("unknown marker between scans")
            << patched(logo, kDHT, 2, 1, 0x02) << int(JERR_UNKNOWN_MARKER) << false;
    }

    void damagedPictureFailsWithLibjpegsCode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, libjpegCode);
        QFETCH(bool, headerFails);

        JpegImage picture;
        const QString loading = failureOf([&] { picture.loadFromBytes(bytes); });
        if (headerFails) {
            QCOMPARE(loading, expectedMessage(libjpegCode));
            QVERIFY(picture.empty());
        } else {
            QCOMPARE(loading, QStringLiteral("no exception"));
            QCOMPARE(failureOf([&] { picture.bitmap(); }), expectedMessage(libjpegCode));
        }
    }

    // libjpeg only warns about a file that ends early and fills in the rest.
    void pictureCutInItsLastScanStillDecodes()
    {
        const QByteArray logo = logoJpeg();
        const qsizetype lastScan = markerOffset(logo, kSOS, 9);
        QVERIFY(lastScan > 0 && markerOffset(logo, kSOS, 10) < 0);
        JpegImage picture;
        picture.loadFromBytes(logo.left(lastScan + 40));
        QCOMPARE(failureOf([&] { picture.bitmap(); }), QStringLiteral("no exception"));
        QCOMPARE(picture.bitmap().size(), QSize(192, 27));
    }

    void unreadableBytesKeepThePreviousPicture()
    {
        JpegImage picture;
        picture.loadFromBytes(logoJpeg());
        QVERIFY(!failureOf([&] { picture.loadFromBytes("JFIF"); }).isEmpty());
        QCOMPARE(picture.width(), 192);
        QCOMPARE(picture.bitmap().size(), QSize(192, 27));
    }

    void imageControlTakesThePictureSize()
    {
        LogoImage image;
        image.loadPicture(logoJpeg());
        QCOMPARE(image.size(), QSize(192, 27));
        QCOMPARE(image.minimumSize(), QSize(192, 27));
        QCOMPARE(image.maximumSize(), QSize(192, 27));
    }

    void imageControlPaintsThePictureAtOneToOne()
    {
        LogoImage image;
        image.loadPicture(logoJpeg());
        QCOMPARE(grabbed(image), image.picture().bitmap());
        QVERIFY(reports_.isEmpty());
    }

    // A decoding error in paintEvent must neither unwind into Qt nor open
    // the error box while the painter is active, nor repeat on every paint.
    void undecodablePictureIsReportedOnceAfterPaintingNothing()
    {
        LogoImage image;
        image.loadPicture(patched(logoJpeg(), kSOS, 1, 5, 9));
        QWidget blank;
        blank.setFixedSize(image.size());
        const QImage empty = grabbed(blank);

        QCOMPARE(grabbed(image), empty);
        QVERIFY(reports_.isEmpty());
        QTRY_COMPARE(reports_, QStringList{expectedMessage(JERR_BAD_COMPONENT_ID) + u'.'});
        QCOMPARE(grabbed(image), empty);
        QCoreApplication::processEvents();
        QCOMPARE(reports_.size(), 1);
    }
};

QTEST_MAIN(JpegImageTest)
#include "logo_image_test.moc"
