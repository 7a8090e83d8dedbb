// Joining lists of lines and looking lines up.
#include "text/StringList.h"

#include <algorithm>
#include <string_view>

#include "text/StringAscii.h"

namespace {

// The number of units each line ending adds between two lines; it mirrors separatorText, and the
// trailing return covers values outside the enum.
std::size_t separatorLength(StringLineEndingType lineEndingType) {
    switch (lineEndingType) {
    case StringLineEndingTypeNone: return 0;
    case StringLineEndingTypeCR:
    case StringLineEndingTypeLF: return 1;
    case StringLineEndingTypeCRLF: return 2;
    }
    return 0;
}

// Values outside the enum give null, which the join functions take as an unusable line ending and
// answer with empty text or 0.
const wchar_t* separatorText(StringLineEndingType lineEndingType) {
    switch (lineEndingType) {
    case StringLineEndingTypeNone: return L"";
    case StringLineEndingTypeCR: return L"\r";
    case StringLineEndingTypeLF: return L"\n";
    case StringLineEndingTypeCRLF: return L"\r\n";
    }
    return nullptr;
}

// A list of n lines holds n-1 separators: for {"ab", "c"} with the two-unit CR LF separator the
// total is 2 + 2 + 1 = 5. An empty list answers 0 before size() - 1 could wrap around.
std::size_t joinedLength(const ucstringlist& working, std::size_t separatorSize) {
    if (working.empty())
        return 0;
    std::size_t total = separatorSize * (working.size() - 1);
    for (const ucstring& line : working)
        total += line.size();
    return total;
}

ucstring joinLines(const ucstringlist& working, const ucstring& separator) {
    ucstring result;
    const std::size_t total = joinedLength(working, separator.size());
    // Capacity is rounded up to a multiple of 32 units, so the 5 units of the example above
    // reserve 32, and an empty list reserves nothing.
    result.reserve((total + 31) / 32 * 32);
    for (std::size_t at = 0; at < working.size(); ++at) {
        if (at != 0)
            result += separator;
        result += working[at];
    }
    return result;
}

// The name part of `line` (before the first delimiter, trimmed), read in place.
std::wstring_view namePart(const ucstring& line, wchar_t delimiter) {
    // A line without the delimiter has no name and gives an empty view; a blank name also trims to
    // empty, so an empty compare text matches both kinds of line.
    std::size_t end = line.find(delimiter);
    if (end == ucstring::npos)
        return {};
    std::size_t begin = 0;
    while (begin < end && charIsSpace(line[begin]))
        ++begin;
    while (end > begin && charIsSpace(line[end - 1]))
        --end;
    // The view points into `line` and stays valid only while that text lives unchanged.
    return std::wstring_view(line).substr(begin, end - begin);
}

// `upperCompare` is already upper-cased.
bool equalsInUpperCase(std::wstring_view text, const ucstring& upperCompare) {
    // Only `text` is upper-cased, unit by unit, so the compare side must already be upper-cased;
    // the lengths are checked first so std::equal never reads past upperCompare.
    return text.size() == upperCompare.size() &&
           std::equal(text.begin(), text.end(), upperCompare.begin(),
                      [](wchar_t a, wchar_t upper) { return asciiUpper(a) == upper; });
}

template <class Iterator, class Predicate>
Iterator findLine(Iterator begin, Iterator end, const ucstring& find, bool caseSensitive) {
    // Case-sensitive lookup compares whole lines with ==; otherwise a Predicate built from `find`
    // does the test, and the callers supply the upper-casing comparer.
    if (caseSensitive)
        return std::find(begin, end, find);
    return std::find_if(begin, end, Predicate(find));
}

template <class List>
auto iterOfName(List& working, const ucstring& name, wchar_t delimiter, bool caseSensitive) {
    // Both branches yield the same iterator type, so one deduced return type serves either
    // comparer.
    if (caseSensitive)
        return std::find_if(working.begin(), working.end(), string_NameCompare_Equal(name, delimiter));
    return std::find_if(working.begin(), working.end(), string_CaseInsensitiveNameCompare_Equal(name, delimiter));
}

}  // namespace

// The compare text is upper-cased once here instead of on every line tested.
string_CaseInsensitiveCompare_Equal::string_CaseInsensitiveCompare_Equal(const ucstring& compare)
    : _compare(stringUpperCase(compare)) {}

bool string_CaseInsensitiveCompare_Equal::operator()(const ucstring& line) const {
    return equalsInUpperCase(line, _compare);
}

string_NameCompare_Equal::string_NameCompare_Equal(const ucstring& compare, wchar_t delimiter)
    : _compare(compare), _delimiter(delimiter) {}

bool string_NameCompare_Equal::operator()(const ucstring& line) const {
    return namePart(line, _delimiter) == _compare;
}

string_CaseInsensitiveNameCompare_Equal::string_CaseInsensitiveNameCompare_Equal(const ucstring& compare,
                                                                                 wchar_t delimiter)
    : _compare(stringUpperCase(compare)), _delimiter(delimiter) {}

bool string_CaseInsensitiveNameCompare_Equal::operator()(const ucstring& line) const {
    return equalsInUpperCase(namePart(line, _delimiter), _compare);
}

bool stringlistIsBlank(const ucstringlist& working) {
    // A list holding one empty line counts as blank too, since splitting an empty text by lines
    // yields exactly that list.
    return working.empty() || (working.size() == 1 && working.front().empty());
}

ucstring stringlistJoinWithString(const ucstringlist& working, const ucstring& delimiter) {
    return joinLines(working, delimiter);
}

ucstring stringlistJoinWithLineEnding(const ucstringlist& working, StringLineEndingType lineEndingType) {
    const wchar_t* separator = separatorText(lineEndingType);
    // The null check keeps an unknown line ending from reaching the ucstring constructor as a null
    // pointer.
    return separator == nullptr ? ucstring() : joinLines(working, separator);
}

std::uint32_t stringlistCalcJoinWithLineEndingSize(const ucstringlist& working,
                                                   StringLineEndingType lineEndingType) {
    if (separatorText(lineEndingType) == nullptr)
        return 0;
    // The length is counted without building the text, from the same separator lengths the join
    // uses, and is returned as a 32-bit count.
    return static_cast<std::uint32_t>(joinedLength(working, separatorLength(lineEndingType)));
}

std::size_t stringlistIndexOfString(const ucstringlist& working, const ucstring& find, bool caseSensitive) {
    const auto found = stringlistIterOfString(working, find, caseSensitive);
    // A miss answers npos; otherwise the distance from the first line is the index.
    return found == working.end() ? ucstring::npos : static_cast<std::size_t>(found - working.begin());
}

ucstringlist::iterator stringlistIterOfString(ucstringlist& working, const ucstring& find, bool caseSensitive) {
    // Both overloads pass the same upper-casing comparer, so changeable and constant lists are
    // searched alike.
    return findLine<ucstringlist::iterator, string_CaseInsensitiveCompare_Equal>(working.begin(), working.end(),
                                                                                 find, caseSensitive);
}

ucstringlist::const_iterator stringlistIterOfString(const ucstringlist& working, const ucstring& find,
                                                    bool caseSensitive) {
    return findLine<ucstringlist::const_iterator, string_CaseInsensitiveCompare_Equal>(
        working.begin(), working.end(), find, caseSensitive);
}

std::size_t stringlistIndexOfName(const ucstringlist& working, const ucstring& name, wchar_t delimiter,
                                  bool caseSensitive) {
    // Only the first matching line counts; later lines with the same name are never reached.
    const auto found = iterOfName(working, name, delimiter, caseSensitive);
    return found == working.end() ? ucstring::npos : static_cast<std::size_t>(found - working.begin());
}

ucstringlist::iterator stringlistIterOfName(ucstringlist& working, const ucstring& name, wchar_t delimiter,
                                            bool caseSensitive) {
    return iterOfName(working, name, delimiter, caseSensitive);
}

ucstring stringlistNameAtIndex(const ucstringlist& working, std::size_t index, wchar_t delimiter) {
    // An index past the end gives empty text instead of reading out of range.
    return index < working.size() ? stringName(working[index], delimiter) : ucstring();
}

ucstring stringlistValueForName(const ucstringlist& working, const ucstring& name, wchar_t delimiter,
                                bool caseSensitive) {
    const auto found = iterOfName(working, name, delimiter, caseSensitive);
    // Only the first line with the name is read, and its value keeps any blanks after the
    // delimiter: "a = b" looked up as "a" gives " b".
    return found == working.end() ? ucstring() : stringValue(*found, delimiter);
}
