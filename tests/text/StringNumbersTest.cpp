/*
 * Checks number handling in text: whether a string is all digits or all hex under flags, and
 * reading the leading integer or double. Printing integers and doubles, the two-digit hex of a
 * byte and parsing a boolean from a word or a leading number are covered too. Reading stops at the
 * first character that cannot continue the number and gives zero when nothing is read. Integers
 * saturate at the int64 limits. Narrow and wide inputs are checked to agree, and in wide text only
 * ASCII characters count as digits or letters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "text/StringFunctions.h"

namespace {

TEST(StringDigitTests, Numeric) {
    // The cases show the flags: the first allows one decimal point, the second surrounding white
    // space, and the third more than one point. No flag admits a sign, an exponent or a non-ASCII
    // digit, and empty text is never numeric.
    EXPECT_FALSE(stringIsNumeric(L"", true, true, true));
    EXPECT_TRUE(stringIsNumeric(L"0123", false, false, false));
    EXPECT_FALSE(stringIsNumeric(L"1.5", false, false, false));
    EXPECT_TRUE(stringIsNumeric(L"1.5", true, false, false));
    EXPECT_FALSE(stringIsNumeric(L"1.5.2", true, false, false));
    EXPECT_TRUE(stringIsNumeric(L"1.5.2", true, false, true));
    EXPECT_FALSE(stringIsNumeric(L" 12 ", false, false, false));
    EXPECT_TRUE(stringIsNumeric(L" 12\u3000", false, true, false));
    EXPECT_FALSE(stringIsNumeric(L"-1", true, true, true));
    EXPECT_FALSE(stringIsNumeric(L"1e5", true, true, true));
    EXPECT_FALSE(stringIsNumeric(L"\u0661", true, true, true));  // Arabic-Indic one is not an ASCII digit
}

TEST(StringDigitTests, Hex) {
    // Empty text is not hex. The flag allows white space between and after the digits, and a 0x
    // prefix is rejected.
    EXPECT_FALSE(stringIsHex("", true));
    EXPECT_TRUE(stringIsHex("09afAF", false));
    EXPECT_FALSE(stringIsHex("0g", false));
    EXPECT_FALSE(stringIsHex("ff 00", false));
    EXPECT_TRUE(stringIsHex("ff 00\t", true));
    EXPECT_FALSE(stringIsHex("0x1f", true));
}

struct IntegerCase {
    const char* text;
    int base;
    std::int64_t expected;
};

TEST(StringTextToNumber, IntegerReadsTheLeadingNumberAndSaturates) {
    // Leading white space and one sign are skipped, but a space between sign and digits gives 0.
    // Digits stop at the first character that is not a digit of the base, as at g in FFg or the
    // point in 12.9. Values beyond the range clamp to max or min.
    const IntegerCase cases[] = {
        {"12abc", 10, 12},
        {"abc", 10, 0},
        {"", 10, 0},
        {"  \t-42", 10, -42},
        {"+7", 10, 7},
        {"- 7", 10, 0},
        {"4294967296", 10, 4294967296LL},
        {"9223372036854775807", 10, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", 10, std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999999", 10, std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", 10, std::numeric_limits<std::int64_t>::min()},
        {"-99999999999999999999999", 10, std::numeric_limits<std::int64_t>::min()},
        {"ff8000", 16, 0xFF8000},
        {"FFg", 16, 0xFF},
        {"12.9", 10, 12},
    };
    // The narrow form and the wide form of the same text must agree.
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(stringToInteger(std::string(c.text), c.base), c.expected) << c.text;
        EXPECT_EQ(stringToInteger(ucstringFromUTF8CStr(c.text), c.base), c.expected) << c.text;
    }
    // In wide text the ideographic space is skipped like other leading white space.
    EXPECT_EQ(stringToInteger(ucstring(L"\u3000 15")), 15);
    EXPECT_EQ(stringToInteger(ucstring(L"\uFF11")), 0);  // a full-width digit is no digit
}

TEST(StringTextToNumber, DoubleReadsTheLeadingNumber) {
    // The exponent is used only when digits follow it, so 2e and 2e+ read as 2. A lone point reads
    // nothing and gives 0. inf, nan and a hex prefix are not read, a comma is no decimal
    // separator, and overflow gives infinity.
    EXPECT_DOUBLE_EQ(stringToDouble(L"3.25kg"), 3.25);
    EXPECT_DOUBLE_EQ(stringToDouble(L" -1.5e3x"), -1500.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"2e"), 2.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"2e+"), 2.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L".5"), 0.5);
    EXPECT_DOUBLE_EQ(stringToDouble(L"7."), 7.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"1,5"), 1.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"abc"), 0.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"."), 0.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"inf"), 0.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"nan"), 0.0);
    EXPECT_DOUBLE_EQ(stringToDouble(L"0x10"), 0.0);
    EXPECT_TRUE(std::isinf(stringToDouble(L"1e999")));
}

TEST(StringNumberToText, IntegersKeepAllSixtyFourBits) {
    EXPECT_EQ(stringFromInteger(-5), "-5");
    EXPECT_EQ(stringFromInteger(0), "0");
    EXPECT_EQ(stringFromInteger(4294967296LL * 3 + 1), "12884901889");
    // The minimum must print correctly even though its negation does not fit in int64.
    EXPECT_EQ(stringFromInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct DoubleCase {
    double value;
    int precision;
    const char* expected;
};

TEST(StringNumberToText, DoublesPrintLikeGeneralFormatWithThreeExponentDigits) {
    // The output matches general-format printing with a three-digit exponent: 1234567 at precision
    // 6 gives 1.23457e+006. Precision 0 gives 2 for 2.5, and a negative precision behaves like 6.
    const DoubleCase cases[] = {
        {0.1, 6, "0.1"},
        {0.5, 6, "0.5"},
        {3.0, 6, "3"},
        {100000000.0, 6, "1e+008"},
        {1234567.0, 6, "1.23457e+006"},
        {-0.00001234, 6, "-1.234e-005"},
        {1e300, 6, "1e+300"},
        {123456.0, 6, "123456"},
        {2.5, 0, "2"},
        {1.0 / 3.0, 17, "0.33333333333333331"},
        {1.0 / 3.0, -1, "0.333333"},
        {0.0, 6, "0"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(stringFromDouble(c.value, c.precision), c.expected) << c.value;
    // A very large precision prints the exact binary value of 0.1, with trailing zeros dropped.
    EXPECT_EQ(stringFromDouble(0.1, 100000), "0.1000000000000000055511151231257827021181583404541015625");
}

TEST(StringNumberToText, HexOfAByte) {
    // Always two lowercase digits, padded with zero.
    EXPECT_EQ(hexStringFromChar(0), "00");
    EXPECT_EQ(hexStringFromChar(0x0A), "0a");
    EXPECT_EQ(hexStringFromChar(0xFF), "ff");
    EXPECT_EQ(hexStringFromChar(static_cast<std::uint8_t>(-1)), "ff");
}

struct BooleanCase {
    const char* text;
    bool expected;
};

TEST(StringParseBoolean, WordsAndPositiveLeadingIntegers) {
    const BooleanCase cases[] = {
        {"  on ", true}, {"T", true}, {"true", true}, {"y", true}, {"Yes", true},
        {"no", false},   {"0", false}, {"007", true}, {"2.5", true}, {"0.5", false},
        {"-1", false},   {"X1", false}, {"", false},  {"onx", false}, {"1abc", true},
        {"tru", false},
    };
    for (const BooleanCase& c : cases) {
        EXPECT_EQ(stringParseBoolean(std::string(c.text)), c.expected) << c.text;
        EXPECT_EQ(stringParseBoolean(ucstringFromUTF8CStr(c.text)), c.expected) << c.text;
    }
}

TEST(StringParseBoolean, OnlyAsciiCountsInWideText) {
    // Low bytes would read as "T", "ON" and "1": U+0154, U+014F U+014E, U+0131.
    EXPECT_FALSE(stringParseBoolean(ucstring(L"\u0154")));
    EXPECT_FALSE(stringParseBoolean(ucstring(L"\u014F\u014E")));
    EXPECT_FALSE(stringParseBoolean(ucstring(L"\u0131")));
    EXPECT_FALSE(stringParseBoolean(ucstring(L"\u2020yes")));  // low byte 0x20 is no blank
    // Carriage return and tab count as blanks around a word.
    EXPECT_TRUE(stringParseBoolean(ucstring(L"\r yes\t")));
}

}  // namespace
