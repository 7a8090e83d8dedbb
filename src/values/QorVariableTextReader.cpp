// The reader of the variable text format: a state machine fed one character at a time.
#include "values/QorVariableArray.h"

#include "text/StrCat.h"
#include "values/QorVariableTextTokens.h"

namespace {

// The characters of the lines in order: each line trimmed and followed by one blank, its line end.
// Being a blank, the line end never reads as a brace, quote, '=' or backslash.
class CharacterFeed {
public:
    // The first line is loaded at once, so an empty list starts ended; the feed keeps a reference,
    // so the list must outlive it, as it does inside read.
    explicit CharacterFeed(const ucstringlist& lines) : _lines(lines) { nextLine(); }

    bool ended() const { return _ended; }
    bool atLineEnd() const { return !_ended && _position == _line.size(); }
    wchar_t current() const { return _ended ? L'\0' : atLineEnd() ? L' ' : _line[_position]; }

    // Each line yields its trimmed characters plus one blank. Example: lines "a=1" and " b" give
    // "a=1 b " and then the end.
    void advance()
    {
        if (_ended)
            return;
        if (_position < _line.size())
            ++_position;
        else
            nextLine();
    }

private:
    void nextLine()
    {
        if (_lineIndex >= _lines.size()) {
            _ended = true;
            return;
        }
        _line = stringTrim(_lines[_lineIndex++]);
        _position = 0;
    }

    const ucstringlist& _lines;
    std::size_t _lineIndex = 0;
    ucstring _line;
    std::size_t _position = 0;
    bool _ended = false;
};

// Each step handles one state; some consume the current character, others only choose the next
// state so that character is looked at again.
enum class ReaderState { ItemStart, SkipBlanks, Word, ValueStart, OpenQuote, ValueText, Braces, ItemEnd };

class VariableTextReader {
public:
    VariableTextReader(QorVariableArray& target, bool checkForDup, bool commaIsDelim, bool eolIsDelim)
        : _target(target), _checkForDup(checkForDup), _eolIsDelim(eolIsDelim),
          _delimiters(commaIsDelim ? L"?," : L"?")
    {
    }

    ucstring read(const ucstringlist& lines);

private:
    bool isLineEnd() const { return _feed->atLineEnd(); }
    bool isBlank() const { return !_feed->ended() && (_feed->current() == L' ' || _feed->current() == L'\t'); }
    bool isDelimiter() const
    {
        return !_feed->ended() && !isLineEnd() && QorVariableArray::isVarDelim(_feed->current(), _delimiters);
    }
    // An item ends at the end of the input, at a delimiter, or at a line end only when line ends
    // delimit.
    bool endsItem() const { return _feed->ended() || isDelimiter() || (isLineEnd() && _eolIsDelim); }

    // Moves to `next` after the current character (consumed) or on it (looked at again).
    void goOn(ReaderState next) { _state = next; _feed->advance(); }
    void stayOn(ReaderState next) { _state = next; }
    // The current character is consumed, blanks after it are skipped, and the pending state then
    // looks at the first other character.
    void skipBlanksThen(ReaderState next) { _pending = next; goOn(ReaderState::SkipBlanks); }

    bool step(ucstring& error);  // false when the reading is over
    void itemStart();
    void skipBlanks();
    ucstring word();
    void valueStart();
    void openQuote();
    ucstring valueText();
    ucstring braces();
    ucstring itemEnd(bool& finished);
    ucstring completeItem();

    ucstring unmatchedQuoteError() const;
    ucstring unmatchedBracesError() const;

    QorVariableArray& _target;
    const bool _checkForDup;
    const bool _eolIsDelim;
    const ucstring _delimiters;

    CharacterFeed* _feed = nullptr;
    ReaderState _state = ReaderState::ItemStart;
    ReaderState _pending = ReaderState::ItemStart;
    ucstring _name;
    ucstring _value;
    int _braceDepth = 0;
    wchar_t _quote = 0;
    bool _escaped = false;
};

// Steps until an error or the end; the first error is returned and the items added before it stay
// in the target.
ucstring VariableTextReader::read(const ucstringlist& lines)
{
    CharacterFeed feed(lines);
    _feed = &feed;
    ucstring error;
    while (step(error)) {
    }
    _feed = nullptr;
    return error;
}

bool VariableTextReader::step(ucstring& error)
{
    bool finished = false;
    switch (_state) {
    case ReaderState::ItemStart:
        // Ending at the start of an item finishes without error, for instance after a trailing
        // delimiter.
        if (_feed->ended())
            return false;
        itemStart();
        break;
    case ReaderState::SkipBlanks: skipBlanks(); break;
    case ReaderState::Word: error = word(); break;
    case ReaderState::ValueStart: valueStart(); break;
    case ReaderState::OpenQuote: openQuote(); break;
    case ReaderState::ValueText: error = valueText(); break;
    case ReaderState::Braces: error = braces(); break;
    case ReaderState::ItemEnd: error = itemEnd(finished); break;
    }
    return error.empty() && !finished;
}

void VariableTextReader::itemStart()
{
    // The per-item state is reset; no character is consumed, so the chosen state reads the first
    // one again. A value opening with '{' or a quote has no name unless an '=' follows it.
    _name.clear();
    _value.clear();
    _braceDepth = 0;
    _quote = 0;
    _escaped = false;
    const wchar_t c = _feed->current();
    if (c == L'{')
        stayOn(ReaderState::Braces);
    else if (c == L'\'' || c == L'"')
        stayOn(ReaderState::OpenQuote);
    else
        stayOn(ReaderState::Word);
}

void VariableTextReader::skipBlanks()
{
    // Blanks and tabs are skipped, but a line end is kept when it delimits, since it ends the
    // item.
    if (isBlank() && (!isLineEnd() || !_eolIsDelim))
        _feed->advance();
    else
        stayOn(_pending);
}

ucstring VariableTextReader::word()
{
    if (endsItem()) {
        stayOn(ReaderState::ItemEnd);  // the word read so far is the value of an unnamed item
        return ucstring();
    }
    // Everything before the '=' becomes the trimmed name, checked with the duplicate check when
    // asked for; inner blanks are kept, so "a b=1" is checked as "a b".
    if (_feed->current() == L'=') {
        _name = stringTrim(_value);
        _value.clear();
        ucstring error = _target.variableNameIsValid(_name, _checkForDup);
        if (!error.empty())
            return error;
        // Blanks after the '=' are not skipped: in "a= 'x'" the value starts at the blank, so the
        // quote is read as text and not as an opening quote.
        goOn(ReaderState::ValueStart);
        return ucstring();
    }
    _value += _feed->current();
    _feed->advance();
    return ucstring();
}

void VariableTextReader::valueStart()
{
    const wchar_t c = _feed->current();
    if (endsItem())
        stayOn(ReaderState::ItemEnd);
    else if (c == L'{')
        stayOn(ReaderState::Braces);
    else if (c == L'\'' || c == L'"')
        stayOn(ReaderState::OpenQuote);
    else
        stayOn(ReaderState::ValueText);
}

void VariableTextReader::openQuote()
{
    // The quote character stays in the value, so addVariable later sees a quoted text.
    _quote = _feed->current();
    _value += _quote;
    goOn(ReaderState::ValueText);
}

ucstring VariableTextReader::valueText()
{
    // A line end or the end of the input cannot be escaped: a pending backslash stays in the value.
    if (_feed->ended() || (isLineEnd() && _eolIsDelim) || (isDelimiter() && !_escaped)) {
        if (_escaped) {
            _value += L'\\';
            _escaped = false;
        }
        if (_quote != 0)
            return unmatchedQuoteError();
        stayOn(ReaderState::ItemEnd);
        return ucstring();
    }
    const wchar_t c = _feed->current();
    if (_escaped) {
        // After a backslash, a quote, backslash or delimiter is kept without it, and any other
        // character keeps it: "\?" gives "?", "\t" stays two characters.
        const bool special = c == L'\'' || c == L'"' || c == L'\\' || isDelimiter();
        if (!special)
            _value += L'\\';
        _value += c;
        _escaped = false;
        _feed->advance();
        return ucstring();
    }
    // Only the same quote character closes; the other kind is ordinary text. Blanks after the
    // closing quote are skipped, then ItemEnd needs the item's end or '='.
    if (_quote != 0 && c == _quote) {
        _value += c;
        skipBlanksThen(ReaderState::ItemEnd);
        return ucstring();
    }
    if (c == L'\\')
        _escaped = true;
    else
        _value += c;
    _feed->advance();
    return ucstring();
}

ucstring VariableTextReader::braces()
{
    // Every brace is counted, quoted or not, as braceDepthOf counts them; delimiters and line ends
    // inside are kept (line ends as blanks), and the input ending inside is an error. Example:
    // "{a={b}}" runs the depth 1, 2, 1, 0 and stops at the last '}'.
    if (_feed->ended())
        return unmatchedBracesError();
    const wchar_t c = _feed->current();
    if (c == L'{')
        ++_braceDepth;
    else if (c == L'}')
        --_braceDepth;
    _value += c;
    if (_braceDepth <= 0)
        skipBlanksThen(ReaderState::ItemEnd);
    else
        _feed->advance();
    return ucstring();
}

ucstring VariableTextReader::itemEnd(bool& finished)
{
    if (endsItem()) {
        ucstring error = completeItem();
        if (!error.empty())
            return error;
        // At the end of the input reading finishes; otherwise the delimiter or line end is
        // consumed along with the blanks after it.
        if (_feed->ended())
            finished = true;
        else
            skipBlanksThen(ReaderState::ItemStart);
        return ucstring();
    }
    // A quoted or braced value followed by '=' becomes the name, quotes or braces included; _quote
    // is reset so the value after it is judged on its own.
    if (_feed->current() == L'=') {
        if (!_name.empty())
            return StrCatSeed() + L"Unexpected Equals after the Value for the Variable named " + _name + L'.';
        _name = _value;  // taken as it stands, without the name rule
        _value.clear();
        _quote = 0;
        goOn(ReaderState::ValueStart);
        return ucstring();
    }
    if (!_name.empty())
        return StrCatSeed() + L"Expected a Semicolon after the Value for the Variable named " + _name + L'.';
    return StrCatSeed() + L"Expected a Delimiter after the Value " + _value + L'.';
}

ucstring VariableTextReader::completeItem()
{
    // A nested array's own items decode their tokens when the array is read.
    bool heldLineBreak = false;
    const bool braced = !_value.empty() && _value.front() == L'{';
    const ucstring value = braced ? stringReplaceAll(_value, ucstring(L"<CR>"), ucstring(L"\r"))
                                  : variableTextTokensDecoded(_value, &heldLineBreak);
    if (heldLineBreak && _quote != 0) {  // a String written with its line breaks
        if (_name.empty())
            return _target.addStringVariable(ucstring(), value, false);
        if (_checkForDup)
            return _target.addStringVariable(_name, value, true);
        return _target.setStringVariable(_name, value);
    }
    // Otherwise addVariable types the decoded text, so a value whose "<CR>" became CR is stored as
    // a List; with the duplicate check the item is added, without it setVariable replaces a
    // same-named item.
    if (_name.empty())
        return _target.addVariable(ucstring(), value, false);
    if (_checkForDup)
        return _target.addVariable(_name, value, true);  // the duplicate check ran at the '='
    return _target.setVariable(_name, value);
}

ucstring VariableTextReader::unmatchedQuoteError() const
{
    if (_name.empty())
        return StrCatSeed() + L"Ending Quote not Found for Unnamed Variable " + _value + L'.';
    return StrCatSeed() + L"Ending Quote not Found for Variable named " + _name + L'.';
}

ucstring VariableTextReader::unmatchedBracesError() const
{
    const ucstring prefix = L"The number of closing Curly Brackets does not Match the number of opening Curly Brackets ";
    if (_name.empty())
        return StrCatSeed() + prefix + L"for Unnamed Variable " + _value + L'.';
    return StrCatSeed() + prefix + L"for Variable named " + _name + L'.';
}

}  // namespace

ucstring QorVariableArray::parseVariables(const ucstringlist& working, bool checkForDup, bool commaIsDelim,
                                          bool eolIsDelim)
{
    if (working.empty())
        return ucstring();
    return VariableTextReader(*this, checkForDup, commaIsDelim, eolIsDelim).read(working);
}

ucstring QorVariableArray::parseVariables(const ucstring& working, bool checkForDup, bool commaIsDelim,
                                          bool eolIsDelim)
{
    // The text is read as one line, so CR or LF inside it are ordinary characters and never count
    // as line ends.
    return parseVariables(ucstringlist{working}, checkForDup, commaIsDelim, eolIsDelim);
}
