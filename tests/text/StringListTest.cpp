/*
 * Checks the string list helpers. Text is split into lines on any line break or only a chosen one,
 * with optional trimming of each line, and split text can be appended to an existing list.
 * Splitting on a delimiter works in a plain mode and in a quote- and escape-aware one. Joining
 * uses a string or a line ending, with a separate size calculation. The blank-list test and
 * lookups by whole line or by name are covered too, and a final check shows that joining and
 * splitting with the same ending undo each other.
 */
#include <gtest/gtest.h>

#include "text/StringList.h"

namespace {

constexpr std::size_t npos = ucstring::npos;

// Returns a fresh list so cases can compare against a literal; by default it splits on any break
// and trims nothing.
ucstringlist splitLines(const ucstring& text, StringLineEndingType ending = StringLineEndingTypeNone,
                        StringListTrimLineType trim = StringListTrimLineTypeNone) {
    ucstringlist lines;
    stringlistSplitStringByLines(lines, text, ending, trim);
    return lines;
}

// The wrapper takes checkQuotes before trim, while stringlistSplitString takes trim first.
ucstringlist split(const ucstring& text, wchar_t delimiter, bool checkQuotes = false,
                   StringListTrimLineType trim = StringListTrimLineTypeNone) {
    ucstringlist pieces;
    stringlistSplitString(pieces, text, delimiter, trim, checkQuotes);
    return pieces;
}

TEST(StringListSplitByLines, AnyLineBreakKeepsEmptyLines) {
    // \r\n is one break, but \n followed by \r is two, which gives the empty third line. A
    // trailing break leaves an empty last line, and empty text gives one empty line.
    EXPECT_EQ(splitLines(L"a\r\nb\n\rd"), (ucstringlist{L"a", L"b", L"", L"d"}));
    EXPECT_EQ(splitLines(L"a\n"), (ucstringlist{L"a", L""}));
    EXPECT_EQ(splitLines(L""), (ucstringlist{L""}));
    EXPECT_EQ(splitLines(L"\r\r\n\n"), (ucstringlist{L"", L"", L"", L""}));
    // A backslash before a break is plain data.
    EXPECT_EQ(splitLines(L"C:\\dir\\\r'x"), (ucstringlist{L"C:\\dir\\", L"'x"}));
}

TEST(StringListSplitByLines, ChosenEndingSplitsOnlyThere) {
    // Only the chosen ending splits, and other break characters stay inside the line text.
    EXPECT_EQ(splitLines(L"a\r\nb\nc\r", StringLineEndingTypeCRLF), (ucstringlist{L"a", L"b\nc\r"}));
    EXPECT_EQ(splitLines(L"a\r\n", StringLineEndingTypeCRLF), (ucstringlist{L"a", L""}));
    EXPECT_EQ(splitLines(L"", StringLineEndingTypeCRLF), (ucstringlist{L""}));
    // With CR, the \n after it starts the next line, and the trailing \r leaves an empty line.
    EXPECT_EQ(splitLines(L"a\r\nb\r", StringLineEndingTypeCR), (ucstringlist{L"a", L"\nb", L""}));
    EXPECT_EQ(splitLines(L"a\n\nb", StringLineEndingTypeLF), (ucstringlist{L"a", L"", L"b"}));
    // Backslashes and quotes in lines are data, never escapes.
    EXPECT_EQ(splitLines(L"C:\\a\\\n\n\"b\\\"", StringLineEndingTypeLF),
              (ucstringlist{L"C:\\a\\", L"", L"\"b\\\""}));
}

TEST(StringListSplitByLines, TrimsEachLineAsAsked) {
    EXPECT_EQ(splitLines(L" a \n b ", StringLineEndingTypeNone, StringListTrimLineTypeBoth),
              (ucstringlist{L"a", L"b"}));
    EXPECT_EQ(splitLines(L" a \n b ", StringLineEndingTypeLF, StringListTrimLineTypeLeft),
              (ucstringlist{L"a ", L"b "}));
    // The ideographic space counts as white space when lines are trimmed, so the second line
    // becomes empty.
    EXPECT_EQ(splitLines(L" a \r\n \u3000", StringLineEndingTypeCRLF, StringListTrimLineTypeRight),
              (ucstringlist{L" a", L""}));
}

TEST(StringListSplitByLines, NarrowFormAndAppendingToExistingList) {
    stringlist narrow{"kept"};
    // New lines are appended after the list's existing entries.
    stringlistSplitStringByLines(narrow, std::string("a\r\nb \n"), StringLineEndingTypeNone,
                                 StringListTrimLineTypeBoth);
    EXPECT_EQ(narrow, (stringlist{"kept", "a", "b", ""}));
}

TEST(StringListAppendLines, ContinuesTheLastLine) {
    ucstringlist list{L"a", L"b"};
    // The first new piece continues the last entry (b plus x gives bx), and later pieces become
    // new entries. An empty list gets every piece as a new entry, even the single empty one.
    stringlistAppendLines(list, L"x\ny");
    EXPECT_EQ(list, (ucstringlist{L"a", L"bx", L"y"}));
    ucstringlist empty;
    stringlistAppendLines(empty, L"");
    EXPECT_EQ(empty, (ucstringlist{L""}));
    ucstringlist fresh;
    stringlistAppendLines(fresh, L"p\r\nq\r");
    EXPECT_EQ(fresh, (ucstringlist{L"p", L"q", L""}));
}

TEST(StringListSplitString, PlainModeKeepsEmptyPieces) {
    // Without quotes or backslashes the plain mode splits at every delimiter and keeps empty
    // pieces, a trailing one included.
    EXPECT_EQ(split(L"a//b", L'/'), (ucstringlist{L"a", L"", L"b"}));
    EXPECT_EQ(split(L"", L'/'), (ucstringlist{L""}));
    EXPECT_EQ(split(L"a/", L'/'), (ucstringlist{L"a", L""}));
    EXPECT_EQ(split(L"'a/b'/c", L'/'), (ucstringlist{L"'a", L"b'", L"c"}));  // quotes not checked
    // A backslash that is itself the delimiter splits like any other delimiter.
    EXPECT_EQ(split(L"a\\b\\c", L'\\'), (ucstringlist{L"a", L"b", L"c"}));    // backslash delimiter
    EXPECT_EQ(split(L" a ; b ", L';', false, StringListTrimLineTypeBoth), (ucstringlist{L"a", L"b"}));
}

TEST(StringListSplitString, QuoteAwareModeHonoursEscapesAndQuotes) {
    EXPECT_EQ(split(L"a\\/b/c", L'/'), (ucstringlist{L"a/b", L"c"}));
    EXPECT_EQ(split(L"a\\\\/b", L'/'), (ucstringlist{L"a\\", L"b"}));
    EXPECT_EQ(split(L"a//b\\x", L'/'), (ucstringlist{L"a", L"bx"}));  // empty pieces dropped
    // With quote checking on, a delimiter inside single or double quotes does not split, and the
    // quotes stay in the piece. A quote of the other kind inside is plain.
    EXPECT_EQ(split(L"'a,b',\"c,'d\",e", L',', true), (ucstringlist{L"'a,b'", L"\"c,'d\"", L"e"}));
    // The escaped quote inside quotes keeps the quote and loses the backslash.
    EXPECT_EQ(split(L"'a\\'b',c", L',', true), (ucstringlist{L"'a'b'", L"c"}));
    // An unclosed quote swallows the rest of the text.
    EXPECT_EQ(split(L"'open,rest", L',', true), (ucstringlist{L"'open,rest"}));
    EXPECT_EQ(split(L" x , , y ", L',', true, StringListTrimLineTypeBoth),
              (ucstringlist{L"x", L"", L"y"}));  // quote-free: plain mode keeps the blank piece
    EXPECT_EQ(split(L" 'x' , y ", L',', true, StringListTrimLineTypeBoth), (ucstringlist{L"'x'", L"y"}));
}

TEST(StringListJoin, WithStringAndLineEndings) {
    const ucstringlist lines{L"a", L"b"};
    // The CRLF join of a and b has length 1 + 2 + 1 = 4, and the size helper must agree with the
    // joined length.
    EXPECT_EQ(stringlistJoinWithLineEnding(lines, StringLineEndingTypeCRLF), L"a\r\nb");
    EXPECT_EQ(stringlistCalcJoinWithLineEndingSize(lines, StringLineEndingTypeCRLF), 4u);
    EXPECT_EQ(stringlistJoinWithLineEnding(lines, StringLineEndingTypeNone), L"ab");
    EXPECT_EQ(stringlistJoinWithLineEnding(lines, StringLineEndingTypeCR), L"a\rb");
    EXPECT_EQ(stringlistCalcJoinWithLineEndingSize(lines, StringLineEndingTypeLF), 3u);
    // An ending value outside the enumeration gives an empty join and size 0.
    EXPECT_EQ(stringlistJoinWithLineEnding(lines, StringLineEndingType(7)), L"");
    EXPECT_EQ(stringlistCalcJoinWithLineEndingSize(lines, StringLineEndingType(-1)), 0u);
    EXPECT_EQ(stringlistJoinWithString(lines, L", "), L"a, b");
    EXPECT_EQ(stringlistJoinWithString({}, L", "), L"");
    EXPECT_EQ(stringlistCalcJoinWithLineEndingSize({}, StringLineEndingTypeCRLF), 0u);
    // The separator goes only between entries, so two empty entries give a single |.
    EXPECT_EQ(stringlistJoinWithString({L"", L""}, L"|"), L"|");
}

TEST(StringListJoin, SplitUndoesJoinForEveryEnding) {
    // Empty lines in the middle and at the end, and non-ASCII units, must survive the round trip
    // for each ending.
    const ucstringlist lines{L"one", L"", L"th\u00E9e \U0001F600", L""};
    for (StringLineEndingType ending : {StringLineEndingTypeCR, StringLineEndingTypeLF, StringLineEndingTypeCRLF})
        EXPECT_EQ(splitLines(stringlistJoinWithLineEnding(lines, ending), ending), lines);
}

TEST(StringListBlank, EmptyOrOneEmptyLine) {
    // Blank means no entries or exactly one empty entry; a space or a second empty line is not
    // blank.
    EXPECT_TRUE(stringlistIsBlank({}));
    EXPECT_TRUE(stringlistIsBlank({L""}));
    EXPECT_FALSE(stringlistIsBlank({L" "}));
    EXPECT_FALSE(stringlistIsBlank({L"", L""}));
}

TEST(StringListLookUp, WholeLines) {
    ucstringlist lines{L"Alpha", L"beta", L"BETA"};
    // With true only the exact BETA at 2 matches, and with false beta at 1 is found first. Matches
    // are whole lines, so the prefix alph is not found.
    EXPECT_EQ(stringlistIndexOfString(lines, L"BETA", true), 2u);
    EXPECT_EQ(stringlistIndexOfString(lines, L"BETA", false), 1u);
    EXPECT_EQ(stringlistIndexOfString(lines, L"gamma", false), npos);
    EXPECT_EQ(stringlistIndexOfString(lines, L"alph", false), npos);
    // The non-const form returns an iterator into the list, so writing through it changes the
    // list. The const form returns end when nothing matches.
    auto found = stringlistIterOfString(lines, L"alpha", false);
    ASSERT_NE(found, lines.end());
    *found = L"changed";
    EXPECT_EQ(lines[0], L"changed");
    const ucstringlist& constant = lines;
    EXPECT_EQ(stringlistIterOfString(constant, L"none", true), constant.end());
}

TEST(StringListLookUp, NamesAreTrimmedAndCaseFoldedWhenAsked) {
    ucstringlist lines{L"key = 1", L"KEY=2", L"plain", L" other=x=y"};
    // Names are trimmed before the compare, so 'key = 1' has the name key. false folds case (Key
    // at 0), and true needs the exact case (KEY at 1).
    EXPECT_EQ(stringlistIndexOfName(lines, L"key", L'=', false), 0u);
    EXPECT_EQ(stringlistIndexOfName(lines, L"KEY", L'=', true), 1u);
    EXPECT_EQ(stringlistIndexOfName(lines, L"plain", L'=', false), npos);
    EXPECT_EQ(stringlistIndexOfName(lines, L"", L'=', false), 2u);  // a line without delimiter has an empty name
    EXPECT_EQ(stringlistValueForName(lines, L"OTHER", L'=', false), L"x=y");
    // Values come back untrimmed, from after the first delimiter.
    EXPECT_EQ(stringlistValueForName(lines, L"key", L'=', true), L" 1");
    EXPECT_EQ(stringlistValueForName(lines, L"missing", L'=', true), L"");
    // Names by index are trimmed. A line without a delimiter, or an index past the end, gives an
    // empty name.
    EXPECT_EQ(stringlistNameAtIndex(lines, 3, L'='), L"other");
    EXPECT_EQ(stringlistNameAtIndex(lines, 2, L'='), L"");
    EXPECT_EQ(stringlistNameAtIndex(lines, 9, L'='), L"");
    auto it = stringlistIterOfName(lines, L"Key", L'=', false);
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it - lines.begin(), 0);
    EXPECT_EQ(stringlistIterOfName(lines, L"Key", L'=', true), lines.end());
}

TEST(StringListLookUp, ComparePredicates) {
    // Case-insensitive equality folds ASCII only. The name predicates trim the line's name, and a
    // line without the delimiter has an empty name, so n does not match n.
    EXPECT_TRUE(string_CaseInsensitiveCompare_Equal(L"abc\u00E9")(L"ABC\u00E9"));
    EXPECT_FALSE(string_CaseInsensitiveCompare_Equal(L"abc\u00E9")(L"ABC\u00C9"));
    EXPECT_TRUE(string_NameCompare_Equal(L"n", L':')(L" n :v"));
    EXPECT_FALSE(string_NameCompare_Equal(L"N", L':')(L"n:v"));
    EXPECT_TRUE(string_CaseInsensitiveNameCompare_Equal(L"N", L':')(L"n:v"));
    EXPECT_FALSE(string_CaseInsensitiveNameCompare_Equal(L"n", L':')(L"n"));
}

}  // namespace
