/*
 * Keeps its variables in a std::list and builds every typed add and set on two helpers. addNamed
 * trims the name, checks it unless asked not to, fills a fresh variable aside through a callback
 * and appends it. setNamed fills the first variable of that name in place, or appends an empty one
 * first. Text inputs pass through the local helpers below, which trim before converting and strip
 * matching quotes. Whole-array copies are built aside and then swapped in, so a source nested
 * inside this array stays readable while it is copied.
 */
#include "values/QorVariableArray.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A trimmed text quoted with ' or " at both ends loses the quotes; any other text stays as passed.
ucstring stripMatchingQuotes(const ucstring& text)
{
    const ucstring trimmed = stringTrim(text);
    // An all-blank text is returned exactly as passed, spaces included.
    if (trimmed.empty())
        return text;
    const wchar_t quote = trimmed.front();
    if ((quote != L'\'' && quote != L'"') || trimmed.back() != quote)
        return text;
    // A lone quote counts as both ends because front and back are the same character, so "'" gives
    // empty. "  'ab'  " gives ab, while "'ab" comes back untrimmed as passed.
    return trimmed.size() < 2 ? ucstring() : trimmed.substr(1, trimmed.size() - 2);
}

std::int64_t integerFromText(const ucstring& text)
{
    const ucstring trimmed = stringTrim(text);
    // Blank text gives 0 without calling the parser. Digits are read in base 10.
    return trimmed.empty() ? 0 : stringToInteger(trimmed, 10);
}

double floatFromText(const ucstring& text)
{
    const ucstring trimmed = stringTrim(text);
    return trimmed.empty() ? 0.0 : stringToDouble(trimmed);
}

ucstringlist linesFromText(const ucstring& text)
{
    ucstringlist lines;
    // Quotes are stripped before splitting, so "'a' + line break + 'b'" arrives without its outer
    // quotes.
    stringlistAppendLines(lines, stripMatchingQuotes(text));
    return lines;
}

}  // namespace

QorVariableArray::QorVariableArray() = default;
QorVariableArray::QorVariableArray(const QorVariableArray& other) = default;
QorVariableArray::QorVariableArray(QorVariableArray&& other) noexcept = default;
QorVariableArray& QorVariableArray::operator=(QorVariableArray&& other) noexcept = default;
QorVariableArray::~QorVariableArray() = default;

QorVariableArray& QorVariableArray::operator=(const QorVariableArray& other)
{
    // Through a copy: `other` may live inside one of this array's variables.
    if (this != &other) {
        QorVariableArray copy(other);
        // After the swap, `copy` holds the old variables, which are destroyed when the block ends,
        // after the new contents are complete.
        _variables.swap(copy._variables);
    }
    return *this;
}

QorVariableArray::VariableList& QorVariableArray::mutableVariableArray() { return _variables; }
const QorVariableArray::VariableList& QorVariableArray::variableArray() const { return _variables; }

std::size_t QorVariableArray::size() const { return _variables.size(); }
bool QorVariableArray::empty() const { return _variables.empty(); }
void QorVariableArray::clear() { _variables.clear(); }

QorVariableArray::iterator QorVariableArray::begin() { return _variables.begin(); }
QorVariableArray::iterator QorVariableArray::end() { return _variables.end(); }
QorVariableArray::const_iterator QorVariableArray::begin() const { return _variables.begin(); }
QorVariableArray::const_iterator QorVariableArray::end() const { return _variables.end(); }
QorVariableArray::reverse_iterator QorVariableArray::rbegin() { return _variables.rbegin(); }
QorVariableArray::reverse_iterator QorVariableArray::rend() { return _variables.rend(); }
QorVariableArray::const_reverse_iterator QorVariableArray::rbegin() const { return _variables.rbegin(); }
QorVariableArray::const_reverse_iterator QorVariableArray::rend() const { return _variables.rend(); }

bool QorVariableArray::variableWithName(std::wstring_view name, const_iterator& outIterator) const
{
    // Walks the list in order and stops at the first normalised match. On a miss, outIterator is
    // left untouched.
    const auto found = std::find_if(_variables.begin(), _variables.end(),
                                    [name](const QorVariable& v) { return stringNormalizeEquals(name, v.nameUppercase()); });
    if (found == _variables.end())
        return false;
    outIterator = found;
    return true;
}

bool QorVariableArray::mutableVariableWithName(std::wstring_view name, iterator& outIterator)
{
    const_iterator found;
    if (!variableWithName(name, found))
        return false;
    // Erasing an empty range removes nothing. It returns a non-const iterator to the same position
    // in constant time.
    outIterator = _variables.erase(found, found);  // the same position, writable
    return true;
}

bool QorVariableArray::variableAtIndex(std::size_t index, const_iterator& outIterator) const
{
    if (index >= _variables.size())
        return false;
    // std::next on a list steps one node at a time, so this costs time in proportion to the index.
    outIterator = std::next(_variables.begin(), static_cast<std::ptrdiff_t>(index));
    return true;
}

bool QorVariableArray::mutableVariableAtIndex(std::size_t index, iterator& outIterator)
{
    if (index >= _variables.size())
        return false;
    outIterator = std::next(_variables.begin(), static_cast<std::ptrdiff_t>(index));
    return true;
}

ucstring QorVariableArray::variableNameIsValid(const ucstring& name, bool checkForDup) const
{
    // The forbidden-character test runs on the normalised key. Upper-casing ASCII letters cannot
    // add or remove any of those characters.
    const ucstring key = stringNormalize(name);
    if (holdsForbiddenNameCharacter(std::wstring_view(key)))
        return L"Invalid Variable Name: " + name
               + L"; Variable Names cannot contain the following: \",',$,{,},;";
    const_iterator existing;
    // A blank key never counts as a duplicate, so any number of unnamed variables may coexist.
    if (checkForDup && !key.empty() && variableWithName(key, existing))
        return L"Duplicate Variable Name: " + name;
    return ucstring();
}

ucstring QorVariableArray::setNameOfVariableAtIndex(const ucstring& name, std::size_t index, bool checkForDup)
{
    const ucstring trimmed = stringTrim(name);
    const_iterator existing;
    // The duplicate test runs before the index test, so it also matches the variable at `index`
    // itself. Renaming a variable to its own name with checkForDup therefore reports the name as
    // taken. No forbidden-character check is made here.
    if (checkForDup && !trimmed.empty() && variableWithName(trimmed, existing))
        return L"There is already a variable named " + name + L".";
    iterator target;
    if (!mutableVariableAtIndex(index, target))
        return L"A variable with index " + std::to_wstring(index) + L" was not found.";
    target->setName(trimmed);
    return ucstring();
}

template <class Assign>
ucstring QorVariableArray::addNamed(const ucstring& name, bool skipNameCheck, Assign assign)
{
    const ucstring trimmed = stringTrim(name);
    // Blank names skip validation and are accepted. Duplicates are never refused here, because
    // checkForDup is passed as false.
    if (!trimmed.empty() && !skipNameCheck) {
        ucstring error = variableNameIsValid(trimmed, false);
        if (!error.empty())
            return error;
    }
    // Built aside: the value may be this very array.
    QorVariable added;
    added.setName(trimmed);
    // Any error in the value happens inside assign. By then the name has passed, so nothing is
    // appended on a refused name.
    assign(added);
    _variables.push_back(std::move(added));
    return ucstring();
}

template <class Assign>
ucstring QorVariableArray::setNamed(const ucstring& name, Assign assign)
{
    const ucstring trimmed = stringTrim(name);
    // Unlike addNamed, no forbidden-character check is made on the name here.
    if (trimmed.empty())
        return L"Variable Name was blank.";
    iterator target;
    if (!mutableVariableWithName(trimmed, target))
        target = _variables.emplace(_variables.end());
    // The stored spelling follows the caller. Setting "COUNT" on an existing "Count" renames it to
    // "COUNT".
    target->setName(trimmed);
    assign(*target);
    return ucstring();
}

ucstring QorVariableArray::addVariable(QorVariable&& variable, bool skipNameCheck)
{
    // Passes the name back through setName so that it is stored trimmed and its normalised twin is
    // rebuilt.
    variable.setName(std::move(variable.mutableName()));
    // The name rule looks at the characters alone, which upper-casing leaves as they are.
    if (!skipNameCheck && holdsForbiddenNameCharacter(std::wstring_view(variable.name())))
        return variableNameIsValid(variable.name(), false);
    _variables.push_back(std::move(variable));
    return ucstring();
}

ucstring QorVariableArray::addVariable(const QorVariable& variable, bool skipNameCheck)
{
    return addNamed(variable.name(), skipNameCheck, [&variable](QorVariable& added) {
        const ucstring name = added.name();
        // Whole-variable assignment overwrites the name as well, so the name addNamed set is saved
        // first and restored afterwards.
        added = variable;
        added.setName(name);
    });
}

ucstring QorVariableArray::addStringVariable(const ucstring& name, const ucstring& text, bool skipNameCheck)
{
    // Only a fully quoted text is trimmed; unquoted text keeps its surrounding spaces.
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setStringValue(stripMatchingQuotes(text)); });
}

ucstring QorVariableArray::addIntegerVariable(const ucstring& name, const ucstring& text, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setIntegerValue(integerFromText(text)); });
}

ucstring QorVariableArray::addIntegerVariable(const ucstring& name, std::int64_t value, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setIntegerValue(value); });
}

ucstring QorVariableArray::addFloatVariable(const ucstring& name, const ucstring& text, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setFloatValue(floatFromText(text)); });
}

ucstring QorVariableArray::addFloatVariable(const ucstring& name, double value, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setFloatValue(value); });
}

ucstring QorVariableArray::addBooleanVariable(const ucstring& name, bool value, bool skipNameCheck)
{
    // Booleans are stored as Integer kind holding 1 or 0; no boolean kind exists.
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setIntegerValue(value ? 1 : 0); });
}

ucstring QorVariableArray::addListVariable(const ucstring& name, const ucstring& text, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setListValue(linesFromText(text)); });
}

ucstring QorVariableArray::addListVariable(const ucstring& name, const ucstringlist& lines, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setListValue(lines); });
}

ucstring QorVariableArray::addDateVariable(const ucstring& name, const QorDateTime& dateTime, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setDateValue(dateTime); });
}

ucstring QorVariableArray::addTimestampVariable(const ucstring& name, const QorDateTime& dateTime,
                                                bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setTimestampValue(dateTime); });
}

ucstring QorVariableArray::addPointerVariable(const ucstring& name, void* pointer, bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setPointerValue(pointer); });
}

ucstring QorVariableArray::addArrayVariable(const ucstring& name, const QorVariableArray& array,
                                            bool skipNameCheck)
{
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setArrayValue(array); });
}

ucstring QorVariableArray::addArrayVariable(const ucstring& name, QorVariableArray&& array, bool skipNameCheck)
{
    // The move happens inside assign, which runs only after the name has passed. A refused name
    // therefore leaves `array` as it was.
    return addNamed(name, skipNameCheck, [&](QorVariable& v) { v.setArrayValue(std::move(array)); });
}

ucstring QorVariableArray::setStringVariable(const ucstring& name, const ucstring& text)
{
    return setNamed(name, [&](QorVariable& v) { v.setStringValue(stripMatchingQuotes(text)); });
}

ucstring QorVariableArray::setIntegerVariable(const ucstring& name, const ucstring& text)
{
    return setNamed(name, [&](QorVariable& v) { v.setIntegerValue(integerFromText(text)); });
}

ucstring QorVariableArray::setIntegerVariable(const ucstring& name, std::int64_t value)
{
    return setNamed(name, [&](QorVariable& v) { v.setIntegerValue(value); });
}

ucstring QorVariableArray::setFloatVariable(const ucstring& name, const ucstring& text)
{
    return setNamed(name, [&](QorVariable& v) { v.setFloatValue(floatFromText(text)); });
}

ucstring QorVariableArray::setListVariable(const ucstring& name, const ucstring& text)
{
    return setNamed(name, [&](QorVariable& v) { v.setListValue(linesFromText(text)); });
}

void QorVariableArray::removeVariable(const ucstring& name)
{
    const_iterator found;
    // A blank name removes nothing. Only the first variable with a matching name is removed.
    if (!stringTrim(name).empty() && variableWithName(name, found))
        _variables.erase(found);
}

QorVariableArray::iterator QorVariableArray::removeVariable(const_iterator position)
{
    // Returns the position after the removed variable, so a loop can keep erasing from there.
    return _variables.erase(position);
}

void QorVariableArray::copyFromVariableArray(const QorVariableArray& other)
{
    // Built aside first: `other` may live inside one of this array's variables.
    VariableList copies;
    for (const QorVariable& source : other)
        copies.emplace_back().copyFromVariable(source);
    // Everything in this array is replaced; the old variables are destroyed with `copies` when the
    // function returns.
    _variables.swap(copies);
}
