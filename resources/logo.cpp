#include "resources/logo.h"

#include <cstddef>

namespace koropon::resources {

namespace detail {
extern const unsigned char kLogoJpeg[];
extern const std::size_t kLogoJpegSize;
} // namespace detail

QByteArray logoJpeg()
{
    using namespace detail;
    return QByteArray::fromRawData(reinterpret_cast<const char*>(kLogoJpeg),
                                   static_cast<qsizetype>(kLogoJpegSize));
}

} // namespace koropon::resources
