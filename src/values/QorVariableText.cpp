// Typing of values from their text, arrays from braced texts, and the writer of the text format.
#include "values/QorVariableArray.h"

#include "text/StrCat.h"
#include "values/QorVariableTextTokens.h"

#include <algorithm>

namespace {

// Nested arrays are read by recursion; deeper nesting is refused so hostile text cannot exhaust the
// stack or the time.
constexpr unsigned maxNestedArrays = 32;
// Counts the parseArrayText calls now running on this thread: reading an array's items calls back
// into addVariable and setVariable, which reach parseArrayText again for each braced item. Being
// thread_local, readers on different threads keep separate counts.
thread_local unsigned nestedArrayDepth = 0;

bool isQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

bool holdsLineBreak(const ucstring& text) { return text.find_first_of(L"\r\n") != ucstring::npos; }

enum class NumberKind { None, Integer, Float };

// A digit, '-' or '.' followed only by digits and '.', not "-" or "." alone, at most one '.'.
NumberKind numberKindOf(const ucstring& trimmed)
{
    // "-" and "." are refused here because the loop below would otherwise type them as Integer and
    // Float.
    if (trimmed.empty() || trimmed == L"-" || trimmed == L".")
        return NumberKind::None;
    const wchar_t first = trimmed.front();
    if (!(first >= L'0' && first <= L'9') && first != L'-' && first != L'.')
        return NumberKind::None;
    // A leading '.' is the first point, so ".5" is Float and "..5" has two points and is None; '-'
    // may only come first, so "-12" is Integer and "1-2" is None.
    std::size_t points = first == L'.' ? 1 : 0;
    for (std::size_t i = 1; i < trimmed.size(); ++i) {
        const wchar_t c = trimmed[i];
        if (c == L'.')
            ++points;
        else if (c < L'0' || c > L'9')
            return NumberKind::None;
    }
    if (points > 1)
        return NumberKind::None;
    return points == 0 ? NumberKind::Integer : NumberKind::Float;
}

ucstring missingQuoteError(const ucstring& name)
{
    return StrCatSeed() + L"Ending Quote Not Found or Not Matched for String Variable named " + name + L'.';
}

ucstring missingBraceError(const ucstring& name)
{
    return StrCatSeed() + L"Closing Curly Bracket Not Found for Array Variable named " + name + L'.';
}

ucstring bracesNotFoundError(const ucstring& name)
{
    if (name.empty())
        return L"Start and End Curly Brackets not found for Array Variable.";
    return StrCatSeed() + L"Start and End Curly Brackets not found for Array Variable named " + name + L'.';
}

// The deepest brace nesting of a text, every brace counted as the reader's brace matching counts it.
unsigned braceDepthOf(const ucstring& text)
{
    // Signed, so a '}' before any '{' takes the count below zero instead of wrapping; braces
    // inside quotes are counted too. Example: "a={b={c}};d={e}" gives 2.
    long depth = 0;
    long deepest = 0;
    for (const wchar_t c : text) {
        if (c == L'{')
            deepest = std::max(deepest, ++depth);
        else if (c == L'}')
            --depth;
    }
    return static_cast<unsigned>(deepest);
}

// The items between the braces of a trimmed text that begins with '{' and ends with '}'. The outermost
// array checks the whole text's nesting in one pass, so that hostile text is refused before it is read
// level by level.
ucstring parseArrayText(const ucstring& trimmedText, const ucstring& name, QorVariableArray& outArray)
{
    // The caller has checked isBraced, so the text has at least two characters and the substr
    // drops exactly the outer pair; "{ }" leaves nothing and yields an empty array without error.
    const ucstring inner = stringTrim(trimmedText.substr(1, trimmedText.size() - 2));
    if (inner.empty())
        return ucstring();
    // Only the outermost call (count zero) scans the whole inner text; inner calls rely on the
    // count alone. Example: an inner text with 32 nested '{' is refused before any item is read,
    // while 31 pass the scan.
    if (nestedArrayDepth >= maxNestedArrays || (nestedArrayDepth == 0 && braceDepthOf(inner) >= maxNestedArrays)) {
        if (name.empty())
            return L"Too many nested Curly Brackets for an Unnamed Array Variable.";
        return StrCatSeed() + L"Too many nested Curly Brackets for Array Variable named " + name + L'.';
    }
    ++nestedArrayDepth;
    // Items inside braces are read without the duplicate check and are split only at '?', never at
    // commas or line ends.
    ucstring error = outArray.parseVariables(inner, false, false, false);
    --nestedArrayDepth;
    return error;
}

// A one-character text such as "{" fails because its last character is not '}', which keeps the
// substr in parseArrayText in range.
bool isBraced(const ucstring& trimmed) { return !trimmed.empty() && trimmed.front() == L'{' && trimmed.back() == L'}'; }

// The value in double quotes, its tokens written and a backslash before every backslash, double
// quote and '?'.
void appendQuoted(ucstring& out, const ucstring& text)
{
    out += L'"';
    appendVariableTextTokensEscaped(out, text, true);
    out += L'"';
}

void appendValueText(ucstring& out, const QorVariable& variable, bool quoteStrings, bool skipListVars);

ucstring arrayText(const QorVariableArray& array, bool quoteStrings, bool skipListVars)
{
    ucstringlist lines;
    array.copyVariablesToList(&lines, quoteStrings, skipListVars);
    // An empty array leaves lines empty, so it is written as "{}".
    return StrCatSeed() + L'{' + stringlistJoinWithString(lines, L"; ") + L'}';
}

void appendValueText(ucstring& out, const QorVariable& variable, bool quoteStrings, bool skipListVars)
{
    switch (variable.type()) {
    case QorVariableTypeString:
        if (quoteStrings)
            appendQuoted(out, variable.stringValue());
        else
            out += variable.stringValue();
        return;
    case QorVariableTypeList: {
        if (!quoteStrings) {
            out += stringlistJoinWithString(variable.listValue(), L"<CR>");
            return;
        }
        // The lines' own tokens are written, then joined by "<CR>" (which needs no backslash).
        out += L'"';
        bool first = true;
        for (const ucstring& line : variable.listValue()) {
            if (!first)
                out += L"<CR>";
            first = false;
            appendVariableTextTokensEscaped(out, line, true);
        }
        out += L'"';
        return;
    }
    case QorVariableTypeArray:
        out += arrayText(variable.arrayValue(), quoteStrings, skipListVars);
        return;
    default:
        out += variable.variableAsString(StringLineEndingTypeCR);
        return;
    }
}

}  // namespace

ucstring QorVariableArray::addVariable(const ucstring& newName, const ucstring& newValue, bool skipNameCheck)
{
    // Both parts are trimmed and the type is chosen from the value: a quote makes a String, or a
    // List when CR or LF is held, '{' an Array, digits a number, anything else a String or List.
    // Examples: "42" is Integer, "-0.5" Float, "{a=1}" Array, "abc" String.
    const ucstring name = stringTrim(newName);
    const ucstring value = stringTrim(newValue);
    // An empty value adds an empty String, leaving the name check to addStringVariable under the
    // caller's skipNameCheck.
    if (value.empty())
        return addStringVariable(name, ucstring(), skipNameCheck);
    // The name is checked once here, so every typed add below passes true to skip it again.
    if (!skipNameCheck) {
        ucstring error = variableNameIsValid(name, false);
        if (!error.empty())
            return error;
    }
    const wchar_t first = value.front();
    if (isQuote(first)) {
        if (value.back() != first)
            return missingQuoteError(name);
        return holdsLineBreak(value) ? addListVariable(name, value, true) : addStringVariable(name, value, true);
    }
    if (first == L'{') {
        if (value.back() != L'}')
            return missingBraceError(name);
        return addArrayVariable(name, value, true);
    }
    switch (numberKindOf(value)) {
    case NumberKind::Integer: return addIntegerVariable(name, value, true);
    case NumberKind::Float: return addFloatVariable(name, value, true);
    case NumberKind::None: break;
    }
    // The plain text cases pass the untrimmed newValue on, while the quoted and numeric cases pass
    // the trimmed value.
    return holdsLineBreak(value) ? addListVariable(name, newValue, true) : addStringVariable(name, newValue, true);
}

ucstring QorVariableArray::setVariable(const ucstring& name, const ucstring& newValue)
{
    // Types the value as addVariable does, but replaces the value of an item found by name instead
    // of adding beside it; a blank name is refused since there is nothing to look up.
    const ucstring trimmedName = stringTrim(name);
    if (trimmedName.empty())
        return L"Variable Name was blank.";
    const ucstring value = stringTrim(newValue);
    // An empty value keeps the found item and its type, calling clear(false) and then setting the
    // saved type back; when no item has the name nothing is added and no error is returned.
    if (value.empty()) {
        iterator existing;
        if (mutableVariableWithName(trimmedName, existing)) {
            const QorVariableType kind = existing->type();
            existing->setName(trimmedName);
            existing->clear(false);
            existing->setType(kind);
        }
        return ucstring();
    }
    const wchar_t first = value.front();
    if (isQuote(first)) {
        if (value.back() != first)
            return missingQuoteError(trimmedName);
        return holdsLineBreak(value) ? setListVariable(trimmedName, value) : setStringVariable(trimmedName, value);
    }
    if (first == L'{') {
        if (value.back() != L'}')
            return missingBraceError(trimmedName);
        return setArrayVariable(trimmedName, value);
    }
    switch (numberKindOf(value)) {
    case NumberKind::Integer: return setIntegerVariable(trimmedName, value);
    case NumberKind::Float: return setFloatVariable(trimmedName, value);
    case NumberKind::None: break;
    }
    return holdsLineBreak(value) ? setListVariable(trimmedName, newValue) : setStringVariable(trimmedName, newValue);
}

ucstring QorVariableArray::addArrayVariable(const ucstring& newName, const ucstring& newValue, bool skipNameCheck)
{
    const ucstring name = stringTrim(newName);
    const ucstring text = stringTrim(newValue);
    // An empty name skips the name check, so an unnamed array can be added.
    if (!name.empty() && !skipNameCheck) {
        ucstring error = variableNameIsValid(name, false);
        if (!error.empty())
            return error;
    }
    QorVariableArray parsed;
    // An empty text gives an empty array; any other text must be braced.
    if (!text.empty()) {
        if (!isBraced(text))
            return bracesNotFoundError(name);
        ucstring error = parseArrayText(text, name, parsed);
        if (!error.empty())
            return error;
    }
    return addArrayVariable(name, parsed, true);
}

ucstring QorVariableArray::setArrayVariable(const ucstring& name, const ucstring& newValue)
{
    const ucstring trimmedName = stringTrim(name);
    if (trimmedName.empty())
        return L"Variable Name was blank.";
    const ucstring text = stringTrim(newValue);
    // The text is parsed before the look-up, so a text that fails leaves any item with the name
    // untouched; a missing name adds the array instead.
    QorVariableArray parsed;
    if (!text.empty()) {
        if (!isBraced(text))
            return bracesNotFoundError(trimmedName);
        ucstring error = parseArrayText(text, trimmedName, parsed);
        if (!error.empty())
            return error;
    }
    iterator existing;
    if (!mutableVariableWithName(trimmedName, existing))
        return addArrayVariable(trimmedName, parsed, true);
    existing->setName(trimmedName);
    existing->setArrayValue(parsed);
    return ucstring();
}

void QorVariableArray::copyVariablesToList(ucstringlist* outResult, bool quoteStrings, bool skipListVars) const
{
    // A null list or an empty array returns before the clear, so a list handed in for an empty
    // array keeps what it held.
    if (outResult == nullptr || empty())
        return;
    outResult->clear();
    outResult->reserve(size());
    for (const QorVariable& variable : *this) {
        // skipListVars is passed down, so List items are left out of nested arrays too.
        if (skipListVars && variable.type() == QorVariableTypeList)
            continue;
        ucstring line;
        if (variable.type() == QorVariableTypeString)
            line.reserve(variable.name().size() + variable.stringValue().size() + 8);
        // An unnamed item is written as its bare value, which the reader takes back as an unnamed
        // item.
        if (!variable.name().empty()) {
            line += variable.name();
            line += L'=';
        }
        appendValueText(line, variable, quoteStrings, skipListVars);
        outResult->push_back(std::move(line));
    }
}

bool QorVariableArray::isVarDelim(wchar_t testChar, const ucstring& delimeters)
{
    return delimeters.find(testChar) != ucstring::npos;
}
