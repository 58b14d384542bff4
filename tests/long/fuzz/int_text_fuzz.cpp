// Holds textToInteger to a second, independently written reading of the
// integer-text grammar. The reference is a table-driven scanner over
// character classes with a 64-bit accumulator, so a slip in the
// prefix-stripping parser under test is unlikely to be repeated here.
#include "tests/long/fuzz/int_text_fuzz.h"

#include "drill/errors.h"
#include "drill/int_text.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace koropon;
using namespace koropon::drill;

namespace {

enum class Class { Space, Sign, Dollar, LetterX, Zero, Digit, HexLetter, Other };

Class classify(unsigned char ch)
{
    if (ch == ' ') return Class::Space;
    if (ch == '+' || ch == '-') return Class::Sign;
    if (ch == '$') return Class::Dollar;
    if (ch == 'x' || ch == 'X') return Class::LetterX;
    if (ch == '0') return Class::Zero;
    if (ch >= '1' && ch <= '9') return Class::Digit;
    if ((ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')) return Class::HexLetter;
    return Class::Other;
}

enum class State { Lead, Signed, LoneZero, HexOpen, Hex, Decimal, Reject };

// The grammar as a transition table: leading spaces, one sign, then decimal
// digits or "$", "x", "X", "0x", "0X" and at least one hexadecimal digit.
State nextState(State s, Class c)
{
    switch (s) {
    case State::Lead:
        if (c == Class::Space) return State::Lead;
        if (c == Class::Sign) return State::Signed;
        [[fallthrough]];
    case State::Signed:
        if (c == Class::Dollar || c == Class::LetterX) return State::HexOpen;
        if (c == Class::Zero) return State::LoneZero;
        if (c == Class::Digit) return State::Decimal;
        return State::Reject;
    case State::LoneZero:
        if (c == Class::LetterX) return State::HexOpen;
        if (c == Class::Zero || c == Class::Digit) return State::Decimal;
        return State::Reject;
    case State::HexOpen:
    case State::Hex:
        if (c == Class::Zero || c == Class::Digit || c == Class::HexLetter) return State::Hex;
        return State::Reject;
    case State::Decimal:
        if (c == Class::Zero || c == Class::Digit) return State::Decimal;
        return State::Reject;
    case State::Reject:
        return State::Reject;
    }
    return State::Reject;
}

unsigned digitValue(unsigned char ch)
{
    if (ch <= '9') return ch - '0';
    return (ch | 0x20) - 'a' + 10;
}

} // namespace

std::optional<std::int32_t> referenceTextToInteger(std::string_view text)
{
    constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;
    State state = State::Lead;
    bool negative = false;
    std::uint64_t value = 0;
    int significantHexDigits = 0;
    for (const char raw : text) {
        const auto ch = static_cast<unsigned char>(raw);
        const State next = nextState(state, classify(ch));
        if (next == State::Reject) return std::nullopt;
        if (next == State::Signed) negative = ch == '-';
        if (next == State::Decimal || next == State::LoneZero) {
            value = value * 10 + digitValue(ch);
            if (value > kSaturated) value = kSaturated;
        }
        if (next == State::Hex) {
            const unsigned digit = digitValue(ch);
            if (significantHexDigits > 0 || digit != 0) ++significantHexDigits;
            if (significantHexDigits > 8) return std::nullopt;
            value = value * 16 + digit;
        }
        state = next;
    }
    switch (state) {
    case State::LoneZero:
    case State::Decimal: {
        const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
        if (value > limit) return std::nullopt;
        const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(value)
                                                  : static_cast<std::int64_t>(value);
        return static_cast<std::int32_t>(signedValue);
    }
    case State::Hex: {
        // Eight hexadecimal digits are a 32-bit two's-complement pattern.
        const auto pattern = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    default:
        return std::nullopt;
    }
}

namespace {

std::string printable(std::string_view text)
{
    std::string out;
    for (const char raw : text) {
        const auto ch = static_cast<unsigned char>(raw);
        if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
            out += raw;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", ch);
            out += escaped;
        }
    }
    return out;
}

[[noreturn]] void mismatch(std::string_view text, const std::string& what)
{
    std::fprintf(stderr, "TextToInteger disagrees on \"%s\": %s\n", printable(text).c_str(), what.c_str());
    std::abort();
}

} // namespace

void checkTextToInteger(std::string_view text)
{
    const std::optional<std::int32_t> expected = referenceTextToInteger(text);
    std::optional<std::int32_t> actual;
    try {
        actual = drill::textToInteger(text);
    } catch (const drill::ConvertError& error) {
        // The whole message, NULs included: what() would end at the first.
        const std::string message = "'" + std::string(text) + "' は整数ではありません";
        if (error.message() != message)
            mismatch(text, "message \"" + printable(error.message()) + "\"");
    }
    if (expected.has_value() != actual.has_value())
        mismatch(text, actual ? "accepted as " + std::to_string(*actual) + ", should be rejected"
                              : "rejected, should be " + std::to_string(*expected));
    if (actual && *actual != *expected)
        mismatch(text, "gave " + std::to_string(*actual) + ", should be " + std::to_string(*expected));
    // Every value the grammar yields must survive the way back through its text.
    if (actual && drill::textToInteger(drill::integerToText(*actual)) != *actual)
        mismatch(text, "IntegerToText(" + std::to_string(*actual) + ") does not read back");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkTextToInteger(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
