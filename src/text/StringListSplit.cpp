// Splitting texts into lists of pieces and lines.
#include "text/StringList.h"

#include <iterator>

namespace {

// Any trim type other than the three handled ones, None included, returns the piece unchanged.
template <class S>
S trimPiece(const S& piece, StringListTrimLineType trimLineType) {
    switch (trimLineType) {
    case StringListTrimLineTypeBoth: return stringTrim(piece);
    case StringListTrimLineTypeLeft: return stringTrimLeft(piece);
    case StringListTrimLineTypeRight: return stringTrimRight(piece);
    default: return piece;
    }
}

// Cuts at every occurrence of `separator`; every piece, empty ones included, is appended.
template <class S>
void splitPlain(std::vector<S>& outResult, const S& working, const S& separator,
                StringListTrimLineType trimLineType) {
    // Example with ",": "a,,b" gives "a", "", "b"; "a," gives "a", ""; an empty text gives one
    // empty piece, because the last piece is always appended after the loop.
    std::size_t begin = 0;
    for (std::size_t at = working.find(separator); at != S::npos; at = working.find(separator, begin)) {
        outResult.push_back(trimPiece(working.substr(begin, at - begin), trimLineType));
        // The next search starts past the whole separator, so for CR LF the two units just matched
        // are never found again.
        begin = at + separator.size();
    }
    outResult.push_back(trimPiece(working.substr(begin), trimLineType));
}

// Cuts at CR, LF and CR LF; every piece, empty ones included, is appended.
template <class S>
void splitAnyLineBreak(std::vector<S>& outResult, const S& working, StringListTrimLineType trimLineType) {
    std::size_t begin = 0;
    for (std::size_t at = 0; at < working.size(); ++at) {
        if (working[at] != '\r' && working[at] != '\n')
            continue;
        outResult.push_back(trimPiece(working.substr(begin, at - begin), trimLineType));
        // A CR directly followed by LF counts as one break, so "a\r\nb\n" gives "a", "b", "";
        // "\n\r" is two breaks and gives three empty pieces.
        if (working[at] == '\r' && at + 1 < working.size() && working[at + 1] == '\n')
            ++at;
        begin = at + 1;
    }
    outResult.push_back(trimPiece(working.substr(begin), trimLineType));
}

template <class S>
void splitByLines(std::vector<S>& outResult, const S& working, StringLineEndingType lineEndingType,
                  StringListTrimLineType trimLineType) {
    using Char = typename S::value_type;
    // There is no default branch, so a line-ending value outside the enum appends nothing at all.
    switch (lineEndingType) {
    case StringLineEndingTypeNone: splitAnyLineBreak(outResult, working, trimLineType); break;
    case StringLineEndingTypeCR: splitPlain(outResult, working, S(1, Char('\r')), trimLineType); break;
    case StringLineEndingTypeLF: splitPlain(outResult, working, S(1, Char('\n')), trimLineType); break;
    case StringLineEndingTypeCRLF: {
        const Char crlf[] = {'\r', '\n'};
        splitPlain(outResult, working, S(crlf, 2), trimLineType);
        break;
    }
    }
}

bool isQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

bool needsQuoteAwareSplit(const ucstring& working, wchar_t delimiter, bool checkForQuotedDelimiters) {
    // Any backslash switches to the quote-aware split even without checkForQuotedDelimiters, and
    // quotes are then honoured as well; a backslash delimiter keeps the plain split.
    if (delimiter != L'\\' && working.find(L'\\') != ucstring::npos)
        return true;
    return checkForQuotedDelimiters && working.find_first_of(L"'\"") != ucstring::npos;
}

// Honours quotes and backslash escapes: escaping backslashes are dropped, quotes stay in the pieces,
// empty pieces are dropped.
void splitQuoteAware(ucstringlist& outResult, const ucstring& working, wchar_t delimiter,
                     StringListTrimLineType trimLineType) {
    ucstring piece;
    auto endPiece = [&] {
        // Emptiness is tested before trimming, so a piece of only blanks is still added, as empty
        // text when trimmed on both sides.
        if (!piece.empty())
            outResult.push_back(trimPiece(piece, trimLineType));
        piece.clear();
    };
    wchar_t openQuote = 0;
    bool escaped = false;
    for (wchar_t c : working) {
        // An escaped unit is kept as is, even a delimiter, quote or backslash, while the escaping
        // backslash is dropped by the continue; a backslash at the very end escapes nothing and is
        // lost.
        if (escaped) {
            escaped = false;
        } else if (c == L'\\') {
            escaped = true;
            continue;
        } else if (openQuote != 0) {
            if (c == openQuote)
                openQuote = 0;
        } else if (isQuote(c)) {
            openQuote = c;
        } else if (c == delimiter) {
            endPiece();
            continue;
        }
        piece.push_back(c);
    }
    endPiece();
}

}  // namespace

void stringlistSplitString(ucstringlist& outResult, const ucstring& working, wchar_t delimiter,
                           StringListTrimLineType trimLineType, bool checkForQuotedDelimiters) {
    if (needsQuoteAwareSplit(working, delimiter, checkForQuotedDelimiters))
        splitQuoteAware(outResult, working, delimiter, trimLineType);
    else
        splitPlain(outResult, working, ucstring(1, delimiter), trimLineType);
}

void stringlistSplitStringByLines(ucstringlist& outResult, const ucstring& working,
                                  StringLineEndingType lineEndingType, StringListTrimLineType trimLineType) {
    splitByLines(outResult, working, lineEndingType, trimLineType);
}

void stringlistSplitStringByLines(stringlist& outResult, const std::string& working,
                                  StringLineEndingType lineEndingType, StringListTrimLineType trimLineType) {
    splitByLines(outResult, working, lineEndingType, trimLineType);
}

void stringlistAppendLines(ucstringlist& ioResult, const ucstring& lines) {
    ucstringlist pieces;
    splitAnyLineBreak(pieces, lines, StringListTrimLineTypeNone);
    // splitAnyLineBreak always appends at least one piece, so `next` is valid even for empty
    // `lines`. Example: {"ab"} with "c\nd" becomes {"abc", "d"}; into an empty list the first
    // piece becomes a line of its own.
    auto next = pieces.begin();
    if (!ioResult.empty())
        ioResult.back() += *next++;
    ioResult.insert(ioResult.end(), std::make_move_iterator(next), std::make_move_iterator(pieces.end()));
}
