// Integers and their decimal texts, as the answer table and grading use them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace koropon::drill {

// Decimal, "-" before negative values, no leading zeros, no spaces.
std::string integerToText(std::int32_t value);

// Accepts: leading U+0020 spaces, at most one sign, then decimal digits
// (32-bit signed range) or a hexadecimal number after "$", "x", "X", "0x" or
// "0X" (up to 8 significant digits, taken as a two's-complement pattern),
// and nothing after the last digit. Anything else raises ConvertError with
// "'<text>' は整数ではありません", the text unchanged.
std::int32_t textToInteger(std::string_view text);

} // namespace koropon::drill
