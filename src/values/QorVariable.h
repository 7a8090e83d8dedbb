// A named, typed value: a kind and one payload field per kind, with conversions of any kind to
// text, integer, boolean and lines.
//
// The name is stored trimmed, and beside it in normalised form (trimmed, ASCII letters upper-cased),
// which is what every lookup compares. Only the payload field of the current kind is meaningful.
// Conversions read and never write.
#pragma once

#include "text/StringFunctions.h"
#include "text/StringList.h"
#include "values/QorDateTime.h"
#include "values/QorVariableArray.h"

#include <cstdint>

enum QorVariableType : std::int32_t {
    QorVariableTypeNone = 0,
    QorVariableTypeString = 1,
    QorVariableTypeInteger = 2,
    QorVariableTypeFloat = 3,
    QorVariableTypeFloatString = 4,  // a number held as its text
    QorVariableTypeArray = 5,
    QorVariableTypeList = 6,
    QorVariableTypeDate = 7,
    QorVariableTypeTime = 8,
    QorVariableTypeTimestamp = 9,
    QorVariableTypePointer = 10,  // a raw address, not owned
};

class QorVariable {
public:
    QorVariable();
    QorVariable(const QorVariable& other);
    QorVariable(QorVariable&& other) noexcept;
    QorVariable& operator=(const QorVariable& other);
    QorVariable& operator=(QorVariable&& other) noexcept;

    virtual ucstring& mutableName();
    virtual const ucstring& name() const;
    virtual ucstring& mutableNameUppercase();
    virtual const ucstring& nameUppercase() const;
    virtual ucstring& mutableStringValue();
    virtual const ucstring& stringValue() const;
    virtual void _setIntegerValue(std::int64_t value);
    virtual std::int64_t integerValue() const;
    virtual void _setFloatValue(double value);
    virtual double floatValue() const;
    virtual ucstringlist& mutableListValue();
    virtual const ucstringlist& listValue() const;
    virtual QorDateTime& mutableTimestampValue();
    virtual const QorDateTime& timestampValue() const;
    virtual void setType(QorVariableType type);
    virtual QorVariableType type() const;
    virtual QorVariableArray& mutableArrayValue();
    virtual const QorVariableArray& arrayValue() const;
    virtual ~QorVariable();

    void setName(const ucstring& text);
    void setName(ucstring&& text);
    // Kind None and every payload emptied except the timestamp; the name too when asked.
    void clear(bool clearName);

    // Each typed setter keeps the name and clears the other payloads.
    void setStringValue(ucstring text);
    void setFloatStringValue(ucstring text);
    void setIntegerValue(std::int64_t value);
    void setFloatValue(double value);
    void setArrayValue(const QorVariableArray& array);
    // Takes the array over without copying it.
    void setArrayValue(QorVariableArray&& array);
    void setListValue(ucstringlist lines);
    void setDateValue(const QorDateTime& dateTime);
    void setTimeValue(const QorDateTime& dateTime);
    void setTimestampValue(const QorDateTime& dateTime);
    void setPointerValue(void* pointer);
    void* pointerValue() const;

    bool empty() const;
    ucstring variableAsString(StringLineEndingType lineEndingType) const;
    std::int64_t variableAsInteger() const;
    bool variableAsBoolean() const;
    // Nothing happens without an output list; otherwise it is emptied and filled.
    void copyVariableToList(ucstringlist* outLines) const;
    void copyFromVariable(const QorVariable& other);

private:
    void setTimeKind(QorVariableType kind, const QorDateTime& dateTime);

    ucstring _name;
    ucstring _nameUppercase;
    ucstring _stringValue;
    std::int64_t _integerValue = 0;
    double _floatValue = 0.0;
    ucstringlist _listValue;
    QorDateTime _timestampValue;
    QorVariableType _type = QorVariableTypeNone;
    QorVariableArray _arrayValue;
};
