#include "drill/errors.h"
#include "drill/int_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace koropon::drill {
namespace {

TEST(integerToText, WritesPlainDecimal)
{
    const struct { std::int32_t value; const char* text; } cases[] = {
        {0, "0"}, {5, "5"}, {123, "123"}, {-7, "-7"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(integerToText(c.value), c.text) << c.value;
}

TEST(textToInteger, AcceptsSpacesSignDecimalAndHexForms)
{
    const struct { const char* text; std::int32_t value; } cases[] = {
        {"5", 5}, {" 5", 5}, {"+5", 5}, {"05", 5}, {"$5", 5}, {"   -12", -12},
        {"0", 0}, {"-0", 0}, {"0000000000007", 7},
        {"x1F", 31}, {"X1f", 31}, {"0x10", 16}, {"0X10", 16}, {"-$10", -16},
        {"$FFFFFFFF", -1}, {"$7FFFFFFF", 2147483647}, {"0x7fffffff", 2147483647},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()}, {"-$FFFFFFFF", 1}, {"$0000000001", 1},
        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(textToInteger, RejectsAnythingElseQuotingTheTextUnchanged)
{
    const char* const cases[] = {
        "", " ", "5 ", "a", "-", "+", "+-5", "--5", "\t5", "5a", "1 2", "１",
        "$", "0x", "x", "$-5", "0x5g", "00x5", "$100000000",
        "2147483648", "-2147483649", "99999999999",
    };
    for (const char* text : cases) {
        try {
            textToInteger(text);
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' は整数ではありません");
        }
    }
}

} // namespace
} // namespace koropon::drill
