// The logo picture: a JPEG kept compressed until it is first painted, and the
// `Image1` control that shows it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

#include "drill/errors.h"

// A libjpeg failure. The message is "JPEG エラー #<code>", where <code> is
// libjpeg's message code (a J_MESSAGE_CODE value from jerror.h).
class EJPEG : public drill::Exception {
public:
    explicit EJPEG(int messageCode);

    int MessageCode() const { return messageCode_; }

private:
    int messageCode_;
};

// The colour model the file declares; decoding always yields RGB.
enum class TJPEGColorSpace { Unknown, Grayscale, RGB, YCbCr, CMYK, YCCK };

// Compressed JPEG bytes plus what their header says. Reading the header is
// cheap and done on loading; the pixels are decoded on the first call of
// Bitmap() and kept.
class TJPEGImage {
public:
    // Reads only the header. Throws EJPEG when it cannot be read, leaving
    // the previous picture in place.
    void LoadFromBytes(QByteArray bytes);

    bool Empty() const { return bytes_.isEmpty(); }
    const QByteArray& Bytes() const { return bytes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Components() const { return components_; }
    TJPEGColorSpace ColorSpace() const { return colorSpace_; }
    bool ProgressiveEncoding() const { return progressive_; }

    // The picture at full scale, Width() x Height(), QImage::Format_RGB888.
    // Decodes on first use; throws EJPEG when the data is damaged, and then
    // tries again on the next call. A null image when Empty().
    const QImage& Bitmap();
    bool Decoded() const { return !bitmap_.isNull(); }

private:
    QByteArray bytes_;
    int width_ = 0;
    int height_ = 0;
    int components_ = 0;
    TJPEGColorSpace colorSpace_ = TJPEGColorSpace::Unknown;
    bool progressive_ = false;
    QImage bitmap_;
};

// `Image1`: shows a JPEG at 1:1 from its top-left corner and takes the
// picture's size, so its geometry follows the picture rather than the layout.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    // Reads the picture's header and fixes the control's size to it; the
    // pixels wait for the first paint. Throws EJPEG on an unreadable header.
    void LoadPicture(QByteArray jpegBytes);

    TJPEGImage& Picture() { return picture_; }

protected:
    // A picture that fails to decode is reported once, after the paint, and
    // the control stays blank from then on.
    void paintEvent(QPaintEvent* event) override;

private:
    TJPEGImage picture_;
    bool decodeFailed_ = false;
};
