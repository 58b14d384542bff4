#include "resources/logo.h"

#include <cstddef>

namespace resources::detail {
extern const unsigned char kLogoJpeg[];
extern const std::size_t kLogoJpegSize;
} // namespace resources::detail

QByteArray LogoJpeg()
{
    using namespace resources::detail;
    return QByteArray::fromRawData(reinterpret_cast<const char*>(kLogoJpeg),
                                   static_cast<qsizetype>(kLogoJpegSize));
}
