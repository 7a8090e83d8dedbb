/*
 * Holds a variable's name, its trimmed upper-cased form, a type, and a payload field for each
 * kind. Date, Time and Timestamp share the timestamp, and Pointer uses the integer field. Every
 * typed setter runs clear(false), sets the type and stores its value, so the other kinds' string,
 * numbers, array and list are reset while the name stays. copyFromVariable copies the name, then
 * calls the setter that matches the other variable's type.
 */
#include "values/QorVariable.h"

#include <utility>

QorVariable::QorVariable() = default;
QorVariable::QorVariable(const QorVariable& other) = default;
QorVariable::QorVariable(QorVariable&& other) noexcept = default;
QorVariable& QorVariable::operator=(QorVariable&& other) noexcept = default;
QorVariable::~QorVariable() = default;

QorVariable& QorVariable::operator=(const QorVariable& other)
{
    // Through a copy: `other` may live inside this variable's own nested array.
    if (this != &other)
        *this = QorVariable(other);
    return *this;
}

ucstring& QorVariable::mutableName() { return _name; }
const ucstring& QorVariable::name() const { return _name; }
ucstring& QorVariable::mutableNameUppercase() { return _nameUppercase; }
const ucstring& QorVariable::nameUppercase() const { return _nameUppercase; }
ucstring& QorVariable::mutableStringValue() { return _stringValue; }
const ucstring& QorVariable::stringValue() const { return _stringValue; }
void QorVariable::_setIntegerValue(std::int64_t value) { _integerValue = value; }
std::int64_t QorVariable::integerValue() const { return _integerValue; }
void QorVariable::_setFloatValue(double value) { _floatValue = value; }
double QorVariable::floatValue() const { return _floatValue; }
ucstringlist& QorVariable::mutableListValue() { return _listValue; }
const ucstringlist& QorVariable::listValue() const { return _listValue; }
QorDateTime& QorVariable::mutableTimestampValue() { return _timestampValue; }
const QorDateTime& QorVariable::timestampValue() const { return _timestampValue; }
void QorVariable::setType(QorVariableType type) { _type = type; }
QorVariableType QorVariable::type() const { return _type; }
QorVariableArray& QorVariable::mutableArrayValue() { return _arrayValue; }
const QorVariableArray& QorVariable::arrayValue() const { return _arrayValue; }

// Copies the text and hands it to the moving overload, so both overloads trim and upper-case the
// same way.
void QorVariable::setName(const ucstring& text) { setName(ucstring(text)); }

void QorVariable::setName(ucstring&& text)
{
    // The normalized name is the trimmed one in upper case: trimmed once for both. Taken first: the
    // text may be this variable's own name.
    ucstring trimmed = stringTrim(std::move(text));
    // For "  ab " the name becomes "ab" and the upper-cased name "AB".
    mutableNameUppercase() = stringUpperCase(trimmed);
    mutableName() = std::move(trimmed);
}

// The timestamp field is not reset here; the date and time setters overwrite it after clearing.
void QorVariable::clear(bool clearName)
{
    setType(QorVariableTypeNone);
    if (clearName)
        setName(ucstring());
    mutableStringValue().clear();
    _setIntegerValue(0);
    _setFloatValue(0.0);
    mutableArrayValue().clear();
    mutableListValue().clear();
}

// The setters take their payload before clearing, so a variable may be set from its own fields.

void QorVariable::setStringValue(ucstring text)
{
    clear(false);
    setType(QorVariableTypeString);
    mutableStringValue() = std::move(text);
}

void QorVariable::setFloatStringValue(ucstring text)
{
    // FloatString keeps its value as text in the same field as String; only the type tells them
    // apart.
    clear(false);
    setType(QorVariableTypeFloatString);
    mutableStringValue() = std::move(text);
}

void QorVariable::setIntegerValue(std::int64_t value)
{
    clear(false);
    setType(QorVariableTypeInteger);
    _setIntegerValue(value);
}

void QorVariable::setFloatValue(double value)
{
    clear(false);
    setType(QorVariableTypeFloat);
    _setFloatValue(value);
}

void QorVariable::setArrayValue(const QorVariableArray& array)
{
    // Copied before clearing: the source may be this variable's own array or lie inside it, and
    // clear(false) empties that array.
    QorVariableArray copy;
    copy.copyFromVariableArray(array);
    clear(false);
    setType(QorVariableTypeArray);
    mutableArrayValue() = std::move(copy);
}

void QorVariable::setArrayValue(QorVariableArray&& array)
{
    // Taken aside first: the array may be this variable's own.
    QorVariableArray taken(std::move(array));
    clear(false);
    setType(QorVariableTypeArray);
    mutableArrayValue() = std::move(taken);
}

void QorVariable::setListValue(ucstringlist lines)
{
    clear(false);
    setType(QorVariableTypeList);
    mutableListValue() = std::move(lines);
}

void QorVariable::setTimeKind(QorVariableType kind, const QorDateTime& dateTime)
{
    // Date, Time and Timestamp all keep the full posix time; only the type differs. The time is
    // read before clearing, so `dateTime` may be this variable's own timestamp.
    const QorDateTime::PosixTime ticks = dateTime.dateTime();
    clear(false);
    setType(kind);
    mutableTimestampValue().setDateTime(ticks);
}

void QorVariable::setDateValue(const QorDateTime& dateTime)
{
    setTimeKind(QorVariableTypeDate, dateTime);
}

void QorVariable::setTimeValue(const QorDateTime& dateTime)
{
    setTimeKind(QorVariableTypeTime, dateTime);
}

void QorVariable::setTimestampValue(const QorDateTime& dateTime)
{
    setTimeKind(QorVariableTypeTimestamp, dateTime);
}

void QorVariable::setPointerValue(void* pointer)
{
    clear(false);
    setType(QorVariableTypePointer);
    // The pointer passes through intptr_t into the 64-bit integer field, and pointerValue reverses
    // the same casts, so the address round-trips.
    _setIntegerValue(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)));
}

void* QorVariable::pointerValue() const
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(integerValue()));
}

void QorVariable::copyFromVariable(const QorVariable& other)
{
    // The name is set first. When a variable is copied from itself, setName(const&) copies the
    // text before trimming, and each setter takes its payload before clearing.
    setName(other.name());
    switch (other.type()) {
    case QorVariableTypeString: setStringValue(other.stringValue()); break;
    case QorVariableTypeInteger: setIntegerValue(other.integerValue()); break;
    case QorVariableTypeFloat: setFloatValue(other.floatValue()); break;
    case QorVariableTypeFloatString: setFloatStringValue(other.stringValue()); break;
    case QorVariableTypeArray: setArrayValue(other.arrayValue()); break;
    case QorVariableTypeList: setListValue(other.listValue()); break;
    case QorVariableTypeDate: setDateValue(other.timestampValue()); break;
    case QorVariableTypeTime: setTimeValue(other.timestampValue()); break;
    case QorVariableTypeTimestamp: setTimestampValue(other.timestampValue()); break;
    case QorVariableTypePointer: setPointerValue(other.pointerValue()); break;
    // None and any type not listed end as None, with the string, numbers, array and list reset and
    // the just-copied name kept. The timestamp is not copied.
    default: clear(false); break;
    }
}
