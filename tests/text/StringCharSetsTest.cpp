/*
 * Checks that stringToCharSet maps character set names to ids and that checkForUnicodeCharSet
 * recognises byte order marks and unmarked UCS2 text.
 */
#include <gtest/gtest.h>

#include "text/StringFunctions.h"

namespace {

TEST(CharSetNames, NormalisedNamesMapToIds) {
    // Surrounding whitespace is ignored and several names share one id; an empty name, an inner
    // space or extra letters give -1.
    const std::pair<const char*, int> cases[] = {
        {"utf8", 1},          {"  Latin1\t", 2},       {"windows1257", 20},   {"UTF-16", -1},
        {"UCS-2", 0},         {"us-ascii", 2},         {"MacRoman", 3},       {"LATIN5", 9},
        {"LATIN6", 10},       {"latin9", 11},          {"latin15", 12},       {"iso-2022-jp", 6},
        {"ShiftJIS", 6},      {"KS-C-5601-1987", 24},  {"korean", 24},        {"koi8_r", 23},
        {"ChineseSimp", 22},  {"big5", 21},            {"WinGreek", 16},      {"MacCentEurope", 5},
        {"", -1},             {"UTF 8", -1},           {"LATIN1X", -1},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(stringToCharSet(name), id) << name;
}

// Expected results of checkForUnicodeCharSet for one byte sequence.
struct DetectCase {
    std::string bytes;
    bool detected;
    StringCharSet charSet;
    bool littleEndian;
    std::size_t bomLength;
};

TEST(ByteOrderMark, DetectsMarksAndUnmarkedUcs2) {
    // The split literal stops the hex escape before 'a' from swallowing that letter, and the
    // explicit lengths keep embedded zero bytes.
    const DetectCase cases[] = {
        {"\xFF\xFE\x41\x00", true, StringCharSetUCS2, true, 2},
        {"\xFE\xFF", true, StringCharSetUCS2, false, 2},
        {"\xEF\xBB\xBF" "a", true, StringCharSetUTF8, false, 3},
        {std::string("\x41\x00\x42\x00", 4), true, StringCharSetUCS2, true, 0},
        {std::string("\x00\x41\x00\x42", 4), true, StringCharSetUCS2, false, 0},
        {"\x41\x42\x43\x44", false, StringCharSetUTF8, false, 0},
        {std::string("\x41\x00\x42", 3), false, StringCharSetUTF8, false, 0},
        {"\xEF\xBB", false, StringCharSetUTF8, false, 0},
        {"", false, StringCharSetUTF8, false, 0},
    };
    for (const DetectCase& c : cases) {
        StringCharSet charSet = StringCharSetUnknown;
        // Outputs start at values the case does not expect, so each case shows every output is
        // written, including UTF8, false and 0 when nothing is detected.
        bool littleEndian = !c.littleEndian;
        std::size_t bomLength = 99;
        EXPECT_EQ(checkForUnicodeCharSet(c.bytes.data(), c.bytes.size(), &charSet, &littleEndian, &bomLength),
                  c.detected);
        EXPECT_EQ(charSet, c.charSet);
        EXPECT_EQ(littleEndian, c.littleEndian);
        EXPECT_EQ(bomLength, c.bomLength);
    }
}

TEST(ByteOrderMark, OutputsMayBeAbsent) {
    // Null output pointers are allowed; only the outputs given are filled.
    EXPECT_TRUE(checkForUnicodeCharSet("\xFF\xFE", 2, nullptr, nullptr, nullptr));
    std::size_t bomLength = 0;
    EXPECT_TRUE(checkForUnicodeCharSet("\xEF\xBB\xBF", 3, nullptr, nullptr, &bomLength));
    EXPECT_EQ(bomLength, 3u);
}

}  // namespace
