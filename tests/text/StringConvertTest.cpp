/*
 * Checks the conversions between ucstring and byte strings. UTF-8 decoding has a strict mode,
 * which turns each rejected byte into '?', and a lazy mode, which keeps each rejected byte as the
 * unit of equal value. It also covers UTF-8 encoding of whole units and of surrogate pairs, a full
 * round trip, and the appending, C-string and sized-buffer entry points. The one-byte narrow
 * mapping, the system string copy and form C normalization with its ASCII-only upper-case compare
 * are checked as well. The decode and encode tables are parameterised, and each row's name becomes
 * its gtest name.
 */
#include <gtest/gtest.h>

#include "text/StringFunctions.h"

namespace {

// One decode row: bytes must give strict with the default flag and lazy with the flag set to true.
// The name becomes the gtest parameter name, so it must be unique and use only letters, digits and
// underscores.
struct DecodeCase {
    const char* name;
    std::string bytes;
    ucstring strict;
    ucstring lazy;
};

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesUnitsOrReplacements) {
    const DecodeCase& c = GetParam();
    // The default mode turns each byte that cannot start or continue a valid sequence into one
    // '?'. For example, 0xC3 0x28 gives "?(" because 0x28 is no continuation byte and is then read
    // on its own.
    EXPECT_EQ(ucstringFromUTF8String(c.bytes), c.strict);
    // With true, each rejected byte is kept as the unit of the same value instead, so the 0xC3 of
    // bad_continuation becomes U+00C3.
    EXPECT_EQ(ucstringFromUTF8String(c.bytes, true), c.lazy);
}

// Overlong forms, values above U+10FFFF, lead byte 0xF5, sequences cut off at the end and lone
// continuation bytes give one '?' per byte in strict mode, never one per sequence. Two encoded
// surrogates in order join into one code point in both modes, while a lone one is kept as its
// unit.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8Decoding,
    ::testing::Values(
        DecodeCase{"ascii", "abc", L"abc", L"abc"},
        DecodeCase{"two_bytes", "\xC3\xA9", L"\u00E9", L"\u00E9"},
        DecodeCase{"bad_continuation", "\xC3\x28", L"?(", L"\u00C3("},
        DecodeCase{"three_bytes", "\xE2\x82\xAC", L"\u20AC", L"\u20AC"},
        DecodeCase{"overlong_three", "\xE0\x80\x80", L"???", L"\u00E0\u0080\u0080"},
        DecodeCase{"overlong_two", "\xC0\xAF", L"??", L"\u00C0\u00AF"},
        DecodeCase{"four_bytes_whole", "\xF0\x9F\x98\x80", L"\U0001F600", L"\U0001F600"},
        DecodeCase{"highest_point", "\xF4\x8F\xBF\xBF", L"\U0010FFFF", L"\U0010FFFF"},
        DecodeCase{"beyond_unicode", "\xF4\x90\x80\x80", L"????", L"\u00F4\u0090\u0080\u0080"},
        DecodeCase{"overlong_four", "\xF0\x8F\xBF\xBF", L"????", L"\u00F0\u008F\u00BF\u00BF"},
        DecodeCase{"lead_f5", "\xF5\x80\x80\x80", L"????", L"\u00F5\u0080\u0080\u0080"},
        DecodeCase{"cut_off_three", "a\xE2\x82", L"a??", L"a\u00E2\u0082"},
        DecodeCase{"cut_off_four", "\xF0\x9F\x98", L"???", L"\u00F0\u009F\u0098"},
        DecodeCase{"lone_continuation", "\x80" "a", L"?a", L"\u0080a"},
        DecodeCase{"encoded_pair_joins", "\xED\xA0\xBD\xED\xB8\x80", L"\U0001F600", L"\U0001F600"},
        DecodeCase{"lone_encoded_surrogate", std::string("\xED\xA0\xBD") + "x",
                   ucstring{wchar_t(0xD83D), L'x'}, ucstring{wchar_t(0xD83D), L'x'}},
        DecodeCase{"embedded_nul", std::string("a\0b", 3), ucstring(L"a\0b", 3), ucstring(L"a\0b", 3)},
        // Plain ASCII is taken whole in blocks of sixteen bytes: a longer character after a block,
        // or in the tail after one, still decodes.
        DecodeCase{"ascii_blocks", "0123456789abcdef0123456789abcdefXY", L"0123456789abcdef0123456789abcdefXY",
                   L"0123456789abcdef0123456789abcdefXY"},
        DecodeCase{"accent_in_second_block", "0123456789abcdef012\xC3\xA9" "456789abcdef",
                   L"0123456789abcdef012\u00E9456789abcdef", L"0123456789abcdef012\u00E9456789abcdef"},
        DecodeCase{"bad_byte_in_tail", "0123456789abcdef\xFF", L"0123456789abcdef?", L"0123456789abcdef\u00FF"}),
    [](const auto& info) { return std::string(info.param.name); });

// One encode row: text encoded with ucstringToUTF8String must give exactly bytes.
struct EncodeCase {
    const char* name;
    ucstring text;
    std::string bytes;
};

class Utf8Encoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encoding, GivesBytes) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(ucstringToUTF8String(c.text), c.bytes);
}

// A high surrogate followed by a low one encodes like the whole code point in four bytes. A lone
// or reversed surrogate is encoded on its own as three bytes each. A unit above U+10FFFF becomes a
// single '?'.
INSTANTIATE_TEST_SUITE_P(
    Text, Utf8Encoding,
    ::testing::Values(
        EncodeCase{"e_acute", L"\u00E9", "\xC3\xA9"},
        EncodeCase{"euro", L"\u20AC", "\xE2\x82\xAC"},
        EncodeCase{"last_two_byte", L"\u07FF", "\xDF\xBF"},
        EncodeCase{"last_three_byte", L"\uFFFF", "\xEF\xBF\xBF"},
        EncodeCase{"above_ffff_whole", L"\U0001F600", "\xF0\x9F\x98\x80"},
        EncodeCase{"surrogate_pair_whole", ucstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        EncodeCase{"lone_high_surrogate", ucstring{wchar_t(0xD83D), L'a'}, "\xED\xA0\xBD" "a"},
        EncodeCase{"reversed_pair", ucstring{wchar_t(0xDE00), wchar_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
        EncodeCase{"not_a_code_point", ucstring{wchar_t(0x110000)}, "?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, RoundTripKeepsEveryCodePointWhole) {
    ucstring all;
    // Every value below 0x800 is taken, then every 97th, so the sample stays small while still
    // crossing the two-, three- and four-byte ranges. Surrogates are left out, because a high one
    // next to a low one would decode as a single joined code point.
    for (wchar_t c = 1; c < 0x110000; c += (c < 0x800 ? 1 : 97))
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(c);
    // Stepping by 97 need not land on U+10FFFF, so the highest code point is added by hand.
    all.push_back(L'\U0010FFFF');
    EXPECT_TRUE(ucstringFromUTF8String(ucstringToUTF8String(all)) == all);
}

// The pointer form appends to what the target already holds. An empty source leaves the target as
// it was, and a null target is accepted.
TEST(Utf8, AppendingFormAddsToOutputAndIgnoresNullOrEmpty) {
    std::string out = "x";
    ucstringToUTF8String(L"\u00E9\U0001F600", &out);
    EXPECT_EQ(out, "x\xC3\xA9\xF0\x9F\x98\x80");
    ucstringToUTF8String(L"", &out);
    EXPECT_EQ(out, "x\xC3\xA9\xF0\x9F\x98\x80");
    ucstringToUTF8String(L"abc", nullptr);
    ucstringToUTF8String(L"ab", &out);  // all ASCII: the short way, after what is there
    EXPECT_EQ(out, "x\xC3\xA9\xF0\x9F\x98\x80" "ab");
}

// Decoding stops at the first NUL, the optional flag is the same lazy switch, and a null pointer
// gives an empty string.
TEST(Utf8, CStringFormStopsAtNulAndAcceptsNull) {
    EXPECT_EQ(ucstringFromUTF8CStr("Caf\xC3\xA9"), L"Caf\u00E9");
    EXPECT_EQ(ucstringFromUTF8CStr("\xC3", true), L"\u00C3");
    EXPECT_EQ(ucstringFromUTF8CStr(nullptr), L"");
}

TEST(Utf8, BytesFormTakesItsSizeAndAcceptsNull) {
    // Exactly the given count is read: 4 bytes give a, NUL, é, so the embedded NUL survives and z
    // is never reached.
    EXPECT_EQ(ucstringFromUTF8Bytes("a\0\xC3\xA9z", 4), ucstring(L"a\0\u00E9", 3));
    EXPECT_EQ(ucstringFromUTF8Bytes("\xC3", 1, true), L"\u00C3");
    // A null buffer gives an empty string even with a nonzero size.
    EXPECT_EQ(ucstringFromUTF8Bytes(nullptr, 3), L"");
}

// Narrowing maps each byte to the unit of equal value. Going back keeps only the low eight bits of
// each unit, so 0x1E9 becomes 0xE9 and 0x1F600 becomes 0x00.
TEST(NarrowConversion, MapsBytesToUnitsAndBack) {
    EXPECT_EQ(ucstringFromString("a\xE9"), L"a\u00E9");
    EXPECT_EQ(ucstringToString(ucstring{L'a', wchar_t(0x1E9), wchar_t(0x1F600)}), std::string("a\xE9\0", 3));
    EXPECT_EQ(ucstringToString(L"abc"), "abc");
}

TEST(SystemString, CopiesUnitsAndTreatsNullAsEmpty) {
    // The system string round trip must keep a code point above U+FFFF intact.
    const ucstring text = L"x\U0001F600";
    const SystemString system = ucstringCreateSystemString(text);
    EXPECT_EQ(ucstringFromSystemString(&system), text);
    EXPECT_EQ(ucstringFromSystemString(nullptr), L"");
}

// Combining sequences compose and composed text stays as it is. U+1D15E decomposes and stays
// decomposed, and a lone surrogate passes through unchanged.
TEST(UnicodeNormalization, ComposesToFormC) {
    EXPECT_EQ(stringNormalizeUnicode(L"e\u0301"), L"\u00E9");
    EXPECT_EQ(stringNormalizeUnicode(L"\u00E9"), L"\u00E9");
    EXPECT_EQ(stringNormalizeUnicode(L"\U0001D15E"), L"\U0001D157\U0001D165");  // composition exclusion
    EXPECT_EQ(stringNormalizeUnicode(L"\U0001F600e\u0301"), L"\U0001F600\u00E9");
    const ucstring loneSurrogate{L'a', wchar_t(0xD800), L'b'};
    EXPECT_EQ(stringNormalizeUnicode(loneSurrogate), loneSurrogate);
}

TEST(UnicodeNormalization, UpperCaseCompareFoldsOnlyAscii) {
    // Both sides are normalized before the compare, so e with a combining acute matches é.
    // Upper-casing only folds ASCII, so é and É still differ.
    EXPECT_TRUE(stringNormalizeUnicodeUpperCaseCompare(L"cafe\u0301", L"CAF\u00E9"));
    EXPECT_FALSE(stringNormalizeUnicodeUpperCaseCompare(L"caf\u00E9", L"CAF\u00C9"));
    EXPECT_FALSE(stringNormalizeUnicodeUpperCaseCompare(L"abc", L"abd"));
}

}  // namespace
