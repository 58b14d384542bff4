// The logo picture: a JPEG kept compressed until it is first painted, and the
// logo control that shows it.
#pragma once

#include "drill/errors.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace koropon::window {

// A libjpeg failure. The message is "JPEG エラー #<code>", where <code> is
// libjpeg's message code (a J_MESSAGE_CODE value from jerror.h).
class JpegError : public drill::Exception {
public:
    explicit JpegError(int messageCode);

    int messageCode() const { return messageCode_; }

private:
    int messageCode_;
};

// The colour model the file declares; decoding always yields RGB.
enum class JpegColorSpace { Unknown, Grayscale, RGB, YCbCr, CMYK, YCCK };

// Compressed JPEG bytes plus what their header says. Reading the header is
// cheap and done on loading; the pixels are decoded on the first call of
// bitmap() and kept.
class JpegImage {
public:
    // Reads only the header. Throws JpegError when it cannot be read, leaving
    // the previous picture in place.
    void loadFromBytes(QByteArray bytes);

    bool empty() const { return bytes_.isEmpty(); }
    const QByteArray& bytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int components() const { return components_; }
    JpegColorSpace colorSpace() const { return colorSpace_; }
    bool progressiveEncoding() const { return progressive_; }

    // The picture at full scale, width() x height(), QImage::Format_RGB888.
    // Decodes on first use; throws JpegError when the data is damaged, and then
    // tries again on the next call. A null image when empty().
    const QImage& bitmap();
    bool decoded() const { return !bitmap_.isNull(); }

private:
    QByteArray bytes_;
    int width_ = 0;
    int height_ = 0;
    int components_ = 0;
    JpegColorSpace colorSpace_ = JpegColorSpace::Unknown;
    bool progressive_ = false;
    QImage bitmap_;
};

// The logo: shows a JPEG at 1:1 from its top-left corner and takes the
// picture's size, so its geometry follows the picture rather than the layout.
class LogoImage : public QWidget {
    Q_OBJECT

public:
    explicit LogoImage(QWidget* parent = nullptr);

    // Reads the picture's header and fixes the control's size to it; the
    // pixels wait for the first paint. Throws JpegError on an unreadable header.
    void loadPicture(QByteArray jpegBytes);

    JpegImage& picture() { return picture_; }

protected:
    // A picture that fails to decode is reported once, after the paint, and
    // the control stays blank from then on.
    void paintEvent(QPaintEvent* event) override;

private:
    JpegImage picture_;
    bool decodeFailed_ = false;
};

} // namespace koropon::window
