/*
 * Checks the text editing helpers on wide and narrow strings: the exact wide white-space set,
 * trimming either or both ends, ASCII-only case change, and the normalize that trims and
 * upper-cases. It also covers taking pieces from either end, splitting name and value at the first
 * delimiter, prefix and suffix tests, and finding the n-th occurrence forward or backward.
 * Replace-all in copies and in place and filtering to an allowed set are checked too. Every
 * case-insensitive flag folds ASCII letters only, and narrow forms count only ASCII bytes as white
 * space.
 */
#include <gtest/gtest.h>

#include "text/StringFunctions.h"

namespace {

// Both the not-found result and the search-from-end start used by the find cases.
constexpr std::size_t npos = ucstring::npos;

// All of the first list must count as space and none of the second. U+200C is in the set while the
// zero-width space U+200B, the joiner U+200D and the BOM are not.
TEST(StringWhiteSpace, WideSetIsExactlyTheListedCodePoints) {
    const ucstring spaces = L"\t\n\v\f\r \u0085\u00A0\u1680\u180E\u2000\u2005\u200A\u200C\u2028\u2029"
                            L"\u202F\u205F\u3000";
    for (wchar_t c : spaces)
        EXPECT_TRUE(charIsSpace(c)) << std::hex << int(c);
    for (wchar_t c : ucstring(L"\u0008\u000E\u001F\u200B\u200D\u00A1\uFEFFa\U0001F600"))
        EXPECT_FALSE(charIsSpace(c)) << std::hex << int(c);
}

TEST(StringTrim, BlanksOnlyBecomeEmptyFromEitherSide) {
    // Empty text, ASCII blanks and wide blanks all trim to empty from whichever side, so each form
    // must cope with text that is white space from end to end.
    for (const ucstring& blanks : {ucstring(L""), ucstring(L"  \t\r\n"), ucstring(L"\u3000 \u00A0")}) {
        EXPECT_EQ(stringTrim(blanks), L"");
        EXPECT_EQ(stringTrimLeft(blanks), L"");
        EXPECT_EQ(stringTrimRight(blanks), L"");
    }
    // Narrow trimming counts the vertical tab as white space too.
    EXPECT_EQ(stringTrim(std::string(" \t\v ")), "");
    EXPECT_EQ(stringTrimRight(std::string(" \t\v ")), "");
}

TEST(StringTrim, RemovesOnlyTheAskedEnds) {
    EXPECT_EQ(stringTrim(ucstring(L"\u3000 a b \u3000")), L"a b");
    EXPECT_EQ(stringTrimLeft(ucstring(L" \u2003a ")), L"a ");
    EXPECT_EQ(stringTrimRight(ucstring(L" a\u2028\r\n")), L" a");
    // Zero-width space is not white space, so nothing is trimmed.
    EXPECT_EQ(stringTrim(ucstring(L"\u200Ba\u200B")), L"\u200Ba\u200B");
    // Narrow white space is ASCII only: a non-breaking space byte stays.
    EXPECT_EQ(stringTrim(std::string("\xA0 a \r")), "\xA0 a");
    EXPECT_EQ(stringTrimLeft(std::string("\r\n a ")), "a ");
}

TEST(StringCase, ChangesOnlyAsciiLetters) {
    // stringNormalize trims both ends and then upper-cases ASCII letters only, so é stays.
    EXPECT_EQ(stringNormalize(ucstring(L" abc\u00E9 ")), L"ABC\u00E9");
    EXPECT_EQ(stringNormalize(std::string("\t key-1 \n")), "KEY-1");
    // The characters just outside a–z and A–Z ({, `, @, [) must not change, and neither do é,
    // dotless i and dotted capital I.
    EXPECT_EQ(stringUpperCase(ucstring(L"az{`@\u00E9\u0131")), L"AZ{`@\u00E9\u0131");
    EXPECT_EQ(stringUpperCase(std::string("mixed\xE9" "Case")), "MIXED\xE9" "CASE");
    EXPECT_EQ(stringLowerCase(ucstring(L"AZ[@\u00C9\u0130")), L"az[@\u00C9\u0130");
}

TEST(StringPieces, LeftRightAndReverse) {
    EXPECT_EQ(stringLeft(ucstring(L"abc"), 2), L"ab");
    // A count above the length gives the whole string, from either end.
    EXPECT_EQ(stringLeft(ucstring(L"abc"), 9), L"abc");
    EXPECT_EQ(stringRight(ucstring(L"abc"), 2), L"bc");
    EXPECT_EQ(stringRight(ucstring(L"abc"), 9), L"abc");
    // Counts are in units, and the test expects U+1F600 to be one unit of ucstring.
    EXPECT_EQ(stringRight(ucstring(L"a\U0001F600"), 1), L"\U0001F600");
    EXPECT_EQ(stringLeft(std::string("abc"), 0), "");
    EXPECT_EQ(stringRight(std::string("abc"), 1), "c");
    EXPECT_EQ(stringReverse("abc"), "cba");
    EXPECT_EQ(stringReverse(""), "");
}

TEST(StringPieces, NameAndValueSplitAtTheFirstDelimiter) {
    // The name is trimmed and ends at the first delimiter. The value is everything after it,
    // untrimmed, so later delimiters stay in it.
    EXPECT_EQ(stringName(L" key = a=b ", L'='), L"key");
    EXPECT_EQ(stringValue(L" key = a=b ", L'='), L" a=b ");
    // Without a delimiter, both name and value are empty.
    EXPECT_EQ(stringName(L"no delimiter", L'='), L"");
    EXPECT_EQ(stringValue(L"no delimiter", L'='), L"");
    EXPECT_EQ(stringName(L"=x", L'='), L"");
    EXPECT_EQ(stringValue(L"x=", L'='), L"");
}

TEST(StringPieces, PrefixAndSuffix) {
    EXPECT_TRUE(stringStartsWith(L"Hello", L"He"));
    EXPECT_FALSE(stringStartsWith(L"Hello", L"he"));
    // The third argument folds ASCII case on both sides.
    EXPECT_TRUE(stringStartsWith(L"Hello", L"hE", true));
    // An empty prefix matches any text, the empty text included.
    EXPECT_TRUE(stringStartsWith(L"Hello", L""));
    EXPECT_TRUE(stringStartsWith(L"", L""));
    EXPECT_FALSE(stringStartsWith(L"He", L"Hello"));
    EXPECT_TRUE(stringEndsWith(L"menu.XML", L".xml", true));
    EXPECT_FALSE(stringEndsWith(L"menu.XML", L".xml"));
    // A suffix longer than the text never matches, even with case folding.
    EXPECT_FALSE(stringEndsWith(L"ml", L".xml", true));
    EXPECT_TRUE(stringEndsWith(L"x", L""));
    // Only ASCII folds: E-acute and its capital differ.
    EXPECT_FALSE(stringEndsWith(L"caf\u00E9", L"CAF\u00C9", true));
}

// start is where the search begins, with npos meaning the end. occurrence counts forward when
// positive and backward when negative. expected is the index found, or npos.
struct FindCase {
    std::size_t start;
    std::int16_t occurrence;
    std::size_t expected;
};

TEST(StringFindNth, SingleCharacterForwardAndBackward) {
    const ucstring text = L"a.b.c";
    // The dots are at 1 and 3. Backward from npos, -1 finds 3 and -2 finds 1; forward from 0, 2
    // finds 3. The start itself is tested in both directions ({3,1} and {3,-1} both give 3), and a
    // backward start past the end is clamped ({99,-1} gives 3). Forward from npos finds nothing,
    // and occurrence 0 or -32768 gives npos.
    const FindCase cases[] = {
        {npos, -1, 3}, {npos, -2, 1}, {npos, -3, npos}, {0, 1, 1}, {0, 2, 3}, {0, 3, npos},
        {2, 1, 3},     {3, 1, 3},     {3, -1, 3},       {2, -1, 1}, {99, -1, 3}, {npos, 1, npos},
        {0, 0, npos},  {1, -32768, npos},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(stringFindNth(text, L'.', false, c.start, c.occurrence), c.expected)
            << "start " << c.start << " occurrence " << c.occurrence;
    EXPECT_EQ(stringFindNth(L"", L'.', false, 0, 1), npos);
    // Case folding finds X at 1, while the exact search skips it for x at 3.
    EXPECT_EQ(stringFindNth(L"aXbx", L'x', true, 0, 1), 1u);
    EXPECT_EQ(stringFindNth(L"aXbx", L'x', false, 0, 1), 3u);
    // Units are a 0, emoji 1, b 2, emoji 3, so the last emoji is at 3.
    EXPECT_EQ(stringFindNth(L"a\U0001F600b\U0001F600", L'\U0001F600', false, npos, -1), 3u);
}

TEST(StringFindNth, TextFormOverlapsAndClampsStart) {
    // A match may begin inside the previous one: aa is found at 0, 1 and 2 in aaaa, so a fourth
    // gives npos.
    EXPECT_EQ(stringFindNth("aaaa", "aa", false, 0, 2), 1u);  // matches overlap
    EXPECT_EQ(stringFindNth("aaaa", "aa", false, 0, 3), 2u);
    EXPECT_EQ(stringFindNth("aaaa", "aa", false, 0, 4), npos);
    EXPECT_EQ(stringFindNth("xABxab", "ab", true, npos, -1), 4u);
    EXPECT_EQ(stringFindNth("xABxab", "ab", true, npos, -2), 1u);
    EXPECT_EQ(stringFindNth("xABxab", "ab", false, 0, 1), 4u);
    // Forward from npos, the start clamps to the last place a match could begin. In abcab that is
    // 3, where ab is; in abcabx it is 4, where it is not.
    EXPECT_EQ(stringFindNth("abcab", "ab", false, npos, 1), 3u);  // npos forward tests only the last spot
    EXPECT_EQ(stringFindNth("abcabx", "ab", false, npos, 1), npos);
    // An empty pattern or one longer than the text is never found.
    EXPECT_EQ(stringFindNth("abc", "", false, 0, 1), npos);
    EXPECT_EQ(stringFindNth("ab", "abc", false, 0, 1), npos);
    EXPECT_EQ(stringFindNth("abc", "abc", false, 0, -1), 0u);
}

TEST(StringReplaceAll, TextFormsNeverRescanReplacements) {
    // Inserted text is not searched again. aa→a on aaaa gives aa, not a, and a→aa on aa gives aaaa
    // rather than growing without end.
    EXPECT_EQ(stringReplaceAll(ucstring(L"aaaa"), ucstring(L"aa"), ucstring(L"a")), L"aa");
    EXPECT_EQ(stringReplaceAll(ucstring(L"aa"), ucstring(L"a"), ucstring(L"aa")), L"aaaa");
    EXPECT_EQ(stringReplaceAll(std::string("a.b.c"), std::string("."), std::string("::")), "a::b::c");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(stringReplaceAll(std::string("abc"), std::string(""), std::string("x")), "abc");
    // With the flag, Ab and aB both match ab; without it, neither does.
    EXPECT_EQ(stringReplaceAll(ucstring(L"xAbyaBz"), ucstring(L"ab"), ucstring(L"-"), true), L"x-y-z");
    EXPECT_EQ(stringReplaceAll(ucstring(L"xAbyaBz"), ucstring(L"ab"), ucstring(L"-")), L"xAbyaBz");
    EXPECT_EQ(stringReplaceAll(ucstring(L"a\U0001F600b"), ucstring(L"\U0001F600"), ucstring(L"")), L"ab");
}

TEST(StringReplaceAll, CharacterFormsAndInPlace) {
    // The character forms take the same case flag, so b and B both become x.
    EXPECT_EQ(stringReplaceAll(ucstring(L"a/B/b"), L'b', L'x', true), L"a/x/x");
    EXPECT_EQ(stringReplaceAll(std::string("a,b;c"), ',', '\r'), "a\rb;c");
    std::string narrow = "aXa";
    stringReplaceAllInPlace(narrow, 'x', 'y', true);
    EXPECT_EQ(narrow, "aya");
    stringReplaceAllInPlace(narrow, std::string("A"), std::string("bb"), true);
    EXPECT_EQ(narrow, "bbybb");
    ucstring wide = L"%25%2F";
    // Only %2F matches %2f with folding, and %25 stays.
    stringReplaceAllInPlace(wide, ucstring(L"%2f"), ucstring(L"/"), true);
    EXPECT_EQ(wide, L"%25/");
    stringReplaceAllInPlace(wide, L'%', L'#');
    EXPECT_EQ(wide, L"#25/");
}

TEST(StringFilter, KeepsListedCharactersInTheirOwnCase) {
    // Each character of the text that is in the allowed set is kept, in text order. With the flag,
    // a also lets A through, and A keeps its own case.
    EXPECT_EQ(stringFilter(L"-12.5kg", L"0123456789-."), L"-12.5");
    EXPECT_EQ(stringFilter(L"aAbB", L"a", true), L"aA");
    EXPECT_EQ(stringFilter(L"aAbB", L"a"), L"a");
    EXPECT_EQ(stringFilter(L"xyz", L"abc"), L"");
    EXPECT_EQ(stringFilter(L"", L"abc"), L"");
}

}  // namespace
