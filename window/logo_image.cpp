#include "window/logo_image.h"

#include "controls/error_box.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace koropon::window {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// We leave with longjmp back to the function that called into the library,
// which then only destroys the decompressor and returns the message code.
// C++ exceptions are thrown by the callers of those functions, so nothing
// ever unwinds through libjpeg's frames, and the frames that call setjmp
// hold only plain C data that longjmp may safely abandon.

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's err pointer is also ours
    std::jmp_buf escape;
};

[[noreturn]] void jumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings concern data libjpeg can work around (a missing end marker, an
// odd restart interval); the picture it produces is still worth showing,
// and a program without a console has nowhere to print them.
void ignoreMessage(j_common_ptr, int) {}

void prepare(jpeg_decompress_struct* info, ErrorManager* err)
{
    // Zeroed first so that jpeg_destroy_decompress is safe even when
    // jpeg_create_decompress itself fails.
    std::memset(info, 0, sizeof *info);
    info->err = jpeg_std_error(&err->pub);
    err->pub.error_exit = jumpOut;
    err->pub.emit_message = ignoreMessage;
}

struct HeaderFacts {
    int width;
    int height;
    int components;
    J_COLOR_SPACE colorSpace;
    bool progressive;
};

// Returns 0, or libjpeg's message code when the header cannot be read.
int readHeader(const unsigned char* data, unsigned long size, HeaderFacts* facts)
{
    jpeg_decompress_struct info;
    ErrorManager err;
    prepare(&info, &err);
    if (setjmp(err.escape)) {
        jpeg_destroy_decompress(&info);
        return err.pub.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    facts->width = static_cast<int>(info.image_width);
    facts->height = static_cast<int>(info.image_height);
    facts->components = info.num_components;
    facts->colorSpace = info.jpeg_color_space;
    facts->progressive = info.progressive_mode != FALSE;
    jpeg_destroy_decompress(&info);
    return 0;
}

// Decodes into `pixels`: `height` rows of `stride` bytes, each starting with
// `width` RGB triplets. Rows and columns beyond those are dropped, so the
// buffer is never overrun whatever the data says. Returns 0 or libjpeg's
// message code.
int decodeRgb(const unsigned char* data, unsigned long size,
              unsigned char* pixels, long stride, int width, int height)
{
    jpeg_decompress_struct info;
    ErrorManager err;
    prepare(&info, &err);
    if (setjmp(err.escape)) {
        jpeg_destroy_decompress(&info);
        return err.pub.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    jpeg_start_decompress(&info);
    const unsigned long rowBytes = static_cast<unsigned long>(info.output_width) * 3;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
        static_cast<JDIMENSION>(rowBytes), 1);
    const unsigned long copyBytes =
        std::min(rowBytes, static_cast<unsigned long>(width) * 3);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        if (y < static_cast<JDIMENSION>(height))
            std::memcpy(pixels + static_cast<long>(y) * stride, row[0], copyBytes);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

JpegColorSpace toColorSpace(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE: return JpegColorSpace::Grayscale;
    case JCS_RGB: return JpegColorSpace::RGB;
    case JCS_YCbCr: return JpegColorSpace::YCbCr;
    case JCS_CMYK: return JpegColorSpace::CMYK;
    case JCS_YCCK: return JpegColorSpace::YCCK;
    default: return JpegColorSpace::Unknown;
    }
}

const unsigned char* data(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

} // namespace

JpegError::JpegError(int messageCode)
    : drill::Exception("JPEG エラー #" + std::to_string(messageCode))
    , messageCode_(messageCode)
{
}

void JpegImage::loadFromBytes(QByteArray bytes)
{
    HeaderFacts facts{};
    if (const int code = readHeader(data(bytes), static_cast<unsigned long>(bytes.size()), &facts))
        throw JpegError(code);
    bytes_ = std::move(bytes);
    width_ = facts.width;
    height_ = facts.height;
    components_ = facts.components;
    colorSpace_ = toColorSpace(facts.colorSpace);
    progressive_ = facts.progressive;
    bitmap_ = QImage();
}

const QImage& JpegImage::bitmap()
{
    if (empty() || !bitmap_.isNull())
        return bitmap_;
    QImage decoded(width_, height_, QImage::Format_RGB888);
    // QImage signals a failed allocation with a null image, not bad_alloc;
    // libjpeg would have reported the same shortage with this code.
    if (decoded.isNull())
        throw JpegError(JERR_OUT_OF_MEMORY);
    if (const int code = decodeRgb(data(bytes_), static_cast<unsigned long>(bytes_.size()),
                                   decoded.bits(), static_cast<long>(decoded.bytesPerLine()),
                                   width_, height_))
        throw JpegError(code);
    bitmap_ = std::move(decoded);
    return bitmap_;
}

LogoImage::LogoImage(QWidget* parent)
    : QWidget(parent)
{
}

void LogoImage::loadPicture(QByteArray jpegBytes)
{
    picture_.loadFromBytes(std::move(jpegBytes));
    decodeFailed_ = false;
    setFixedSize(picture_.width(), picture_.height());
    update();
}

void LogoImage::paintEvent(QPaintEvent*)
{
    if (picture_.empty() || decodeFailed_)
        return;
    const QImage* bitmap = nullptr;
    std::exception_ptr failure;
    try {
        bitmap = &picture_.bitmap();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The error box runs its own event loop, which must not start while
        // this widget's painter is open; report once the paint is over.
        decodeFailed_ = true;
        QTimer::singleShot(0, this, [failure] { controls::dispatch([&] { std::rethrow_exception(failure); }); });
        return;
    }
    QPainter painter(this);
    // At a device pixel ratio above 1 the 1:1 logical picture is enlarged;
    // at 1 the hint changes nothing, the copy is exact.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, *bitmap);
}

} // namespace koropon::window
