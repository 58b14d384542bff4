#include "drill/int_text.h"

#include "drill/errors.h"

#include <limits>

namespace koropon::drill {

namespace {

[[noreturn]] void notAnInteger(std::string_view text)
{
    throw ConvertError("'" + std::string(text) + "' は整数ではありません");
}

int hexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the start of `rest`, or 0 if none.
std::size_t hexPrefixLength(std::string_view rest)
{
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) return 1;
    if (rest.starts_with("0x") || rest.starts_with("0X")) return 2;
    return 0;
}

} // namespace

std::string integerToText(std::int32_t value)
{
    return std::to_string(value);
}

std::int32_t textToInteger(std::string_view text)
{
    std::string_view rest = text;
    while (rest.starts_with(' ')) rest.remove_prefix(1);

    bool negative = false;
    if (rest.starts_with('+') || rest.starts_with('-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    if (const std::size_t prefix = hexPrefixLength(rest); prefix != 0) {
        rest.remove_prefix(prefix);
        if (rest.empty()) notAnInteger(text);
        std::uint32_t pattern = 0;
        int significantDigits = 0;
        for (const char ch : rest) {
            const int digit = hexDigitValue(ch);
            if (digit < 0) notAnInteger(text);
            if (pattern != 0 || digit != 0) ++significantDigits;
            if (significantDigits > 8) notAnInteger(text);
            pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
        }
        // The pattern is two's complement, so "$FFFFFFFF" is -1 and "-$1" is -1 too.
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }

    if (rest.empty()) notAnInteger(text);
    // Accumulated as a magnitude so that the most negative value, one past the
    // largest positive one, still fits.
    const std::int64_t limit = negative ? -std::int64_t{std::numeric_limits<std::int32_t>::min()}
                                        : std::int64_t{std::numeric_limits<std::int32_t>::max()};
    std::int64_t magnitude = 0;
    for (const char ch : rest) {
        if (ch < '0' || ch > '9') notAnInteger(text);
        magnitude = magnitude * 10 + (ch - '0');
        if (magnitude > limit) notAnInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace koropon::drill
