# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -P embed_bytes.cmake
# Writes the bytes of INPUT as the definition of resources::detail::kLogoJpeg.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
# Sixteen bytes (32 hex digits) a line keeps the generated file readable.
string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
"// Generated from logo.jpg by embed_bytes.cmake; do not edit.
#include <cstddef>

namespace koropon::resources::detail {
extern const unsigned char kLogoJpeg[${size}];
extern const std::size_t kLogoJpegSize;
const unsigned char kLogoJpeg[${size}] = {
    ${bytes}
};
const std::size_t kLogoJpegSize = ${size};
} // namespace koropon::resources::detail
")
