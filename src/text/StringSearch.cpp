// Finding, replacing and filtering characters and texts.
#include "text/StringFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "text/StringAscii.h"

namespace {

// The character comparison used by every search, replace and filter below: with caseInsensitive
// set it uses asciiEqualIgnoringCase, otherwise code units must be identical.
template <class Char>
bool sameChar(Char a, Char b, bool caseInsensitive) {
    return caseInsensitive ? asciiEqualIgnoringCase(a, b) : a == b;
}

// Compares `find` against `working` starting at `at`; callers must keep at + find.size() within
// working.size(), since no bound is checked here.
template <class S>
bool matchesAt(const S& working, std::size_t at, const S& find, bool caseInsensitive) {
    for (std::size_t i = 0; i < find.size(); ++i)
        if (!sameChar(working[at + i], find[i], caseInsensitive))
            return false;
    return true;
}

template <class S>
std::size_t findFrom(const S& working, const S& find, std::size_t from, bool caseInsensitive) {
    // The case-sensitive path uses the string's own find; the other runs std::search from `from`
    // with asciiEqualIgnoringCase as the comparator and turns the iterator back into an index, or
    // npos when nothing is found.
    if (!caseInsensitive)
        return working.find(find, from);
    using Char = typename S::value_type;
    auto found = std::search(working.begin() + from, working.end(), find.begin(), find.end(),
                             [](Char a, Char b) { return asciiEqualIgnoringCase(a, b); });
    return found == working.end() ? S::npos : static_cast<std::size_t>(found - working.begin());
}

// Walks from `start` toward `occurrence`'s sign, testing positions up to `last`, and answers the
// position of the |occurrence|-th match.
template <class Matches>
std::size_t findNthPosition(std::size_t last, std::size_t start, std::int16_t occurrence, Matches matches) {
    // Clamping lets a caller pass npos or any large start to mean "from the end".
    if (start > last)
        start = last;
    int remaining = std::abs(static_cast<int>(occurrence));
    const bool forward = occurrence > 0;
    // A match at `start` itself counts. Example: "abcabc" searching 'b' from 5 with occurrence -2
    // tests 5, 4 (first hit), 3, 2, then 1 (second hit) and answers 1. Because each step moves one
    // position, overlapping text matches are counted too.
    for (std::size_t at = start;; forward ? ++at : --at) {
        if (matches(at) && --remaining == 0)
            return at;
        // Stops after the last reachable position in the chosen direction, so `at` never steps
        // below 0 or past `last`.
        if (forward ? at == last : at == 0)
            return std::string::npos;
    }
}

template <class S>
void replaceCharsInPlace(S& ioWorking, typename S::value_type find, typename S::value_type replacement,
                         bool caseInsensitive) {
    for (auto& c : ioWorking)
        if (sameChar(c, find, caseInsensitive))
            c = replacement;
}

template <class S>
S replaceTexts(const S& working, const S& find, const S& replacement, bool caseInsensitive) {
    // An empty `find` counts as no match and returns the text unchanged; searching for it would
    // otherwise match at the same position forever.
    std::size_t at = find.empty() ? S::npos : findFrom(working, find, 0, caseInsensitive);
    if (at == S::npos)
        return working;
    S result;
    result.reserve(working.size());
    std::size_t copied = 0;
    // Matches are replaced left to right without overlap, and each search resumes after the
    // previous match in `working`, so inserted replacement text is never searched. Example: "aaa"
    // with find "aa" and replacement "b" gives "ba".
    while (at != S::npos) {
        result.append(working, copied, at - copied);
        result.append(replacement);
        copied = at + find.size();
        at = findFrom(working, find, copied, caseInsensitive);
    }
    result.append(working, copied);
    return result;
}

}  // namespace

std::size_t stringFindNth(const ucstring& working, wchar_t find, bool caseInsensitive, std::size_t start,
                          std::int16_t occurrence) {
    // Occurrence 0 asks for no match, so it answers npos just as an empty text does.
    if (working.empty() || occurrence == 0)
        return ucstring::npos;
    return findNthPosition(working.size() - 1, start, occurrence,
                           [&](std::size_t at) { return sameChar(working[at], find, caseInsensitive); });
}

std::size_t stringFindNth(const std::string& working, const std::string& find, bool caseInsensitive,
                          std::size_t start, std::int16_t occurrence) {
    // last = size - find.size() is the final start at which `find` still fits, so matchesAt never
    // reads past the end. Example: "abab" with find "ab", start 0 and occurrence 2 tests 0 (hit),
    // 1, then 2 (hit) and answers 2.
    if (working.empty() || occurrence == 0 || find.empty() || find.size() > working.size())
        return std::string::npos;
    return findNthPosition(working.size() - find.size(), start, occurrence,
                           [&](std::size_t at) { return matchesAt(working, at, find, caseInsensitive); });
}

std::string stringReplaceAll(const std::string& working, char find, char replacement, bool caseInsensitive) {
    std::string result = working;
    replaceCharsInPlace(result, find, replacement, caseInsensitive);
    return result;
}

ucstring stringReplaceAll(const ucstring& working, wchar_t find, wchar_t replacement, bool caseInsensitive) {
    ucstring result = working;
    replaceCharsInPlace(result, find, replacement, caseInsensitive);
    return result;
}

std::string stringReplaceAll(const std::string& working, const std::string& find,
                             const std::string& replacement, bool caseInsensitive) {
    return replaceTexts(working, find, replacement, caseInsensitive);
}

ucstring stringReplaceAll(const ucstring& working, const ucstring& find, const ucstring& replacement,
                          bool caseInsensitive) {
    return replaceTexts(working, find, replacement, caseInsensitive);
}

void stringReplaceAllInPlace(std::string& ioWorking, char find, char replacement, bool caseInsensitive) {
    replaceCharsInPlace(ioWorking, find, replacement, caseInsensitive);
}

void stringReplaceAllInPlace(ucstring& ioWorking, wchar_t find, wchar_t replacement, bool caseInsensitive) {
    replaceCharsInPlace(ioWorking, find, replacement, caseInsensitive);
}

void stringReplaceAllInPlace(std::string& ioWorking, const std::string& find, const std::string& replacement,
                             bool caseInsensitive) {
    // The new text is built separately and assigned back, since replacing can change the length.
    ioWorking = replaceTexts(ioWorking, find, replacement, caseInsensitive);
}

void stringReplaceAllInPlace(ucstring& ioWorking, const ucstring& find, const ucstring& replacement,
                             bool caseInsensitive) {
    ioWorking = replaceTexts(ioWorking, find, replacement, caseInsensitive);
}

ucstring stringFilter(const ucstring& working, const ucstring& chars, bool caseInsensitive) {
    // Keeps each character of `working` that equals any character of `chars`, in the original
    // order; an empty `chars` keeps nothing.
    try {
        ucstring result;
        result.reserve(working.size());
        for (wchar_t c : working)
            if (std::any_of(chars.begin(), chars.end(),
                            [&](wchar_t allowed) { return sameChar(c, allowed, caseInsensitive); }))
                result.push_back(c);
        return result;
    } catch (const std::bad_alloc&) {
        return ucstring();
    }
}
