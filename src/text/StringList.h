// Lists of lines: splitting texts into lines, joining lines, and looking lines up (whole lines, or
// the name part of "name=value" lines). The split functions append to their output list; they never
// empty it first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/StringFunctions.h"

typedef std::vector<ucstring> ucstringlist;
typedef std::vector<std::string> stringlist;  // narrow lines (byte texts)

// Trimming applied to each piece before it is added.
enum StringListTrimLineType : int {
    StringListTrimLineTypeNone = 0,
    StringListTrimLineTypeBoth = 1,   // stringTrim
    StringListTrimLineTypeLeft = 2,   // stringTrimLeft
    StringListTrimLineTypeRight = 3,  // stringTrimRight
};

// Matches a line whose ASCII upper-cased form equals the compare text.
struct string_CaseInsensitiveCompare_Equal {
    explicit string_CaseInsensitiveCompare_Equal(const ucstring& compare);
    bool operator()(const ucstring& line) const;

    ucstring _compare;  // upper-cased when built
};

// Matches a line whose name part (stringName) equals the compare text.
struct string_NameCompare_Equal {
    string_NameCompare_Equal(const ucstring& compare, wchar_t delimiter);
    bool operator()(const ucstring& line) const;

    ucstring _compare;
    wchar_t _delimiter;
};

// The same with both sides ASCII upper-cased.
struct string_CaseInsensitiveNameCompare_Equal {
    string_CaseInsensitiveNameCompare_Equal(const ucstring& compare, wchar_t delimiter);
    bool operator()(const ucstring& line) const;

    ucstring _compare;  // upper-cased when built
    wchar_t _delimiter;
};

// True for an empty list or a list of one empty line.
bool stringlistIsBlank(const ucstringlist& working);

ucstring stringlistJoinWithString(const ucstringlist& working, const ucstring& delimiter);
// Joined with nothing, CR, LF or CR LF; any other line ending gives empty text.
ucstring stringlistJoinWithLineEnding(const ucstringlist& working, StringLineEndingType lineEndingType);
// The length of that join; any other line ending gives 0.
std::uint32_t stringlistCalcJoinWithLineEndingSize(const ucstringlist& working,
                                                   StringLineEndingType lineEndingType);

// The first line equal to `find` (compared in ASCII upper case unless caseSensitive).
std::size_t stringlistIndexOfString(const ucstringlist& working, const ucstring& find, bool caseSensitive);
ucstringlist::iterator stringlistIterOfString(ucstringlist& working, const ucstring& find,
                                              bool caseSensitive);
ucstringlist::const_iterator stringlistIterOfString(const ucstringlist& working, const ucstring& find,
                                                    bool caseSensitive);

// The first line whose name part (before `delimiter`, trimmed) equals `name`.
std::size_t stringlistIndexOfName(const ucstringlist& working, const ucstring& name, wchar_t delimiter,
                                  bool caseSensitive);
ucstringlist::iterator stringlistIterOfName(ucstringlist& working, const ucstring& name,
                                            wchar_t delimiter, bool caseSensitive);
// The name part of the line at `index`; empty text when out of range.
ucstring stringlistNameAtIndex(const ucstringlist& working, std::size_t index, wchar_t delimiter);
// The value part (after `delimiter`, untrimmed) of the first line named `name`; empty when none.
ucstring stringlistValueForName(const ucstringlist& working, const ucstring& name, wchar_t delimiter,
                                bool caseSensitive);

// Appends the pieces of `working` cut at `delimiter`. Plain mode keeps empty pieces. Quote-aware mode
// (a backslash in the text, or quotes with checkForQuotedDelimiters) honours quotes and backslash
// escapes, drops the escaping backslashes and drops empty pieces.
void stringlistSplitString(ucstringlist& outResult, const ucstring& working, wchar_t delimiter,
                           StringListTrimLineType trimLineType = StringListTrimLineTypeNone,
                           bool checkForQuotedDelimiters = false);

// Appends the lines of `working`, empty ones included: an empty text gives one empty line and a
// text ending in a line break gives a last empty line.
void stringlistSplitStringByLines(ucstringlist& outResult, const ucstring& working,
                                  StringLineEndingType lineEndingType = StringLineEndingTypeNone,
                                  StringListTrimLineType trimLineType = StringListTrimLineTypeNone);
void stringlistSplitStringByLines(stringlist& outResult, const std::string& working,
                                  StringLineEndingType lineEndingType = StringLineEndingTypeNone,
                                  StringListTrimLineType trimLineType = StringListTrimLineTypeNone);

// Continues the list with the lines of `lines`: the first line continues the list's last line.
void stringlistAppendLines(ucstringlist& ioResult, const ucstring& lines);
