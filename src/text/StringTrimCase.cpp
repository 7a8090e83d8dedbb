// White space, trimming, ASCII case and the pieces of a text.
#include "text/StringFunctions.h"

#include "text/StringAscii.h"

#include <utility>

namespace {

// The two overloads let the templates below pick narrowIsSpace for char and charIsSpace for
// wchar_t from the element type.
bool isSpace(char c) { return narrowIsSpace(c); }
bool isSpace(wchar_t c) { return charIsSpace(c); }

// Where the text is left once white space is taken off the sides asked for: [first, second).
template <class S>
std::pair<std::size_t, std::size_t> trimBounds(const S& working, bool left, bool right) {
    std::size_t begin = 0;
    std::size_t end = working.size();
    // The right-hand pass stops at `begin`, so text that is all white space gives begin == end.
    // Example: "  ab " trimmed on both sides gives {2, 4}.
    if (left)
        while (begin < end && isSpace(working[begin]))
            ++begin;
    if (right)
        while (end > begin && isSpace(working[end - 1]))
            --end;
    return {begin, end};
}

template <class S>
S trimmed(const S& working, bool left, bool right) {
    const auto [begin, end] = trimBounds(working, left, right);
    return working.substr(begin, end - begin);
}

// Whether the text, trimmed and ASCII upper-cased, is `normalized`, without building it.
template <class View>
bool normalizedEquals(View working, std::wstring_view normalized) {
    const auto [begin, end] = trimBounds(working, true, true);
    // `normalized` is neither trimmed nor upper-cased here, so it matches only when it is already
    // in that form; a length mismatch fails before any character is compared.
    if (end - begin != normalized.size())
        return false;
    for (std::size_t i = 0; i < normalized.size(); ++i)
        if (static_cast<wchar_t>(asciiUpper(working[begin + i])) != normalized[i])
            return false;
    return true;
}

template <class S>
S upperCased(S working) {
    for (auto& c : working)
        c = asciiUpper(c);
    return working;
}

template <class S>
S rightPart(const S& working, std::size_t count) {
    // A count at or beyond the length answers the whole text; otherwise it answers the last
    // `count` characters.
    return count >= working.size() ? working : working.substr(working.size() - count);
}

template <class S>
bool equalAt(const S& working, std::size_t at, const S& search, bool caseInsensitive) {
    // Callers check that `search` fits from `at`; nothing here checks bounds.
    for (std::size_t i = 0; i < search.size(); ++i) {
        const auto a = working[at + i];
        const auto b = search[i];
        if (caseInsensitive ? !asciiEqualIgnoringCase(a, b) : a != b)
            return false;
    }
    return true;
}

}  // namespace

bool charIsSpace(wchar_t test) {
    // The switch lists single code points taken as white space, and the default accepts the
    // contiguous range 0x2000 to 0x200A; every other value, 0 included, is not space.
    switch (test) {
    case 9: case 10: case 11: case 12: case 13: case 32:
    case 0x85: case 0xA0: case 0x1680: case 0x180E:
    case 0x200C: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return test >= 0x2000 && test <= 0x200A;
    }
}

std::string stringTrim(const std::string& working) { return trimmed(working, true, true); }
ucstring stringTrim(const ucstring& working) { return trimmed(working, true, true); }
ucstring stringTrim(ucstring&& working) {
    const auto [begin, end] = trimBounds(working, true, true);
    // The tail is erased before the head so that `begin` still indexes the same character; the
    // other order would shift the text and leave `end` too far. Example: "  ab " erases from 4 to
    // give "  ab", then two from the front to give "ab".
    working.erase(end);
    working.erase(0, begin);
    return std::move(working);
}
std::string stringTrimLeft(const std::string& working) { return trimmed(working, true, false); }
ucstring stringTrimLeft(const ucstring& working) { return trimmed(working, true, false); }
std::string stringTrimRight(const std::string& working) { return trimmed(working, false, true); }
ucstring stringTrimRight(const ucstring& working) { return trimmed(working, false, true); }

bool stringNormalizeEquals(std::wstring_view working, std::wstring_view normalized) {
    return normalizedEquals(working, normalized);
}

bool stringNormalizeEquals(std::string_view working, std::wstring_view normalized) {
    return normalizedEquals(working, normalized);
}

// Trims first, then upper-cases; stringNormalizeEquals tests against the same form without
// building it.
std::string stringNormalize(const std::string& working) { return upperCased(stringTrim(working)); }
ucstring stringNormalize(const ucstring& working) { return upperCased(stringTrim(working)); }

std::string stringUpperCase(const std::string& working) { return upperCased(working); }
ucstring stringUpperCase(const ucstring& working) { return upperCased(working); }

ucstring stringLowerCase(const ucstring& working) {
    ucstring result = working;
    for (auto& c : result)
        c = asciiLower(c);
    return result;
}

// substr clamps `count` to the length, so an oversized count answers the whole text.
std::string stringLeft(const std::string& working, std::size_t count) { return working.substr(0, count); }
ucstring stringLeft(const ucstring& working, std::size_t count) { return working.substr(0, count); }
std::string stringRight(const std::string& working, std::size_t count) { return rightPart(working, count); }
ucstring stringRight(const ucstring& working, std::size_t count) { return rightPart(working, count); }

// Reverses one char, meaning one code unit, at a time.
std::string stringReverse(const std::string& working) { return std::string(working.rbegin(), working.rend()); }

ucstring stringName(const ucstring& working, wchar_t delimiter) {
    // Only the first delimiter splits the text. Example: "key = v=1" with '=' gives the name "key"
    // (trimmed) and the value " v=1" (not trimmed); with no delimiter, both answer empty text.
    const std::size_t at = working.find(delimiter);
    return at == ucstring::npos ? ucstring() : stringTrim(working.substr(0, at));
}

ucstring stringValue(const ucstring& working, wchar_t delimiter) {
    const std::size_t at = working.find(delimiter);
    return at == ucstring::npos ? ucstring() : working.substr(at + 1);
}

bool stringStartsWith(const ucstring& working, const ucstring& search, bool caseInsensitive) {
    // An empty `search` starts and ends every text; a longer one is rejected before equalAt could
    // read past the end.
    return search.size() <= working.size() && equalAt(working, 0, search, caseInsensitive);
}

bool stringEndsWith(const ucstring& working, const ucstring& search, bool caseInsensitive) {
    return search.size() <= working.size() &&
           equalAt(working, working.size() - search.size(), search, caseInsensitive);
}
