// What a variable's value reads as: emptiness, text, integer, boolean and lines, by kind.
#include "values/QorVariable.h"

#include <cmath>
#include <limits>

namespace {

// Truncated toward zero; out of range gives the nearest 64-bit limit, NaN gives 0.
std::int64_t truncateToInteger(double value)
{
    // Exactly representable as a double, unlike the largest int64. Any double at or above it would
    // overflow the cast.
    constexpr double limit = 9223372036854775808.0;  // 2 to the power 63
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself fits, hence strict less-than. For example, -1e19 gives the minimum and -2.7
    // gives -2.
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

bool dateIsEmpty(const QorDateTime& value)
{
    QorDateTimeComponents date;
    value.decodeDate(date);
    // Year 1, month 1, day 1 is read as "no date" by empty().
    return date.year == 1 && date.month == 1 && date.day == 1;
}

bool timeIsEmpty(const QorDateTime& value)
{
    QorDateTimeComponents time;
    value.decodeTime(time);
    return time.hour == 0 && time.minute == 0 && time.second == 0 && time.millisecond == 0;
}

ucstring arrayAsString(const QorVariableArray& array, StringLineEndingType lineEndingType)
{
    if (array.empty())
        return ucstring();
    // An empty array gives "" rather than "{}". [a=1, unnamed "x"] gives {a=1; x}; nested arrays
    // recurse, and strings are not quoted.
    ucstring text = L"{";
    bool first = true;
    for (const QorVariable& item : array) {
        if (!first)
            text += L"; ";
        first = false;
        if (!item.name().empty())
            text += item.name() + L"=";
        text += item.variableAsString(lineEndingType);
    }
    return text + L"}";
}

}  // namespace

bool QorVariable::empty() const
{
    switch (type()) {
    case QorVariableTypeString: return stringValue().empty();
    // A numeric text that parses to zero, such as "0.00", counts as empty just like "".
    case QorVariableTypeFloatString: return stringValue().empty() || stringToDouble(stringValue()) == 0.0;
    case QorVariableTypeInteger:
    // The address of a Pointer is read through integerValue, so a null pointer counts as empty.
    case QorVariableTypePointer: return integerValue() == 0;
    case QorVariableTypeFloat: return floatValue() == 0.0;
    case QorVariableTypeArray: return arrayValue().empty();
    case QorVariableTypeList: return listValue().empty();
    case QorVariableTypeDate: return dateIsEmpty(timestampValue());
    case QorVariableTypeTime: return timeIsEmpty(timestampValue());
    // A Timestamp is empty only when both its date part and its time part are empty.
    case QorVariableTypeTimestamp: return dateIsEmpty(timestampValue()) && timeIsEmpty(timestampValue());
    default: return true;
    }
}

ucstring QorVariable::variableAsString(StringLineEndingType lineEndingType) const
{
    switch (type()) {
    case QorVariableTypeString:
    case QorVariableTypeFloatString: return stringValue();
    case QorVariableTypeInteger: return ucstringFromString(stringFromInteger(integerValue()));
    // A Float always goes through stringFromDouble with the argument 6.
    case QorVariableTypeFloat: return ucstringFromString(stringFromDouble(floatValue(), 6));
    case QorVariableTypeArray: return arrayAsString(arrayValue(), lineEndingType);
    case QorVariableTypeList: return stringlistJoinWithLineEnding(listValue(), lineEndingType);
    case QorVariableTypeDate: return ucstringFromString(timestampValue().dateString());
    case QorVariableTypeTime: return ucstringFromString(timestampValue().timeString(false));
    case QorVariableTypeTimestamp: return ucstringFromString(timestampValue().dateTimeString(false));
    // Never shows the address itself; it shows only whether it is set.
    case QorVariableTypePointer: return integerValue() != 0 ? L"Pointer" : L"NULL";
    default: return ucstring();
    }
}

std::int64_t QorVariable::variableAsInteger() const
{
    switch (type()) {
    case QorVariableTypeString: return stringToInteger(stringValue(), 10);
    case QorVariableTypeInteger:
    case QorVariableTypePointer: return integerValue();
    case QorVariableTypeFloat: return truncateToInteger(floatValue());
    // The text is parsed as a double first, so "3.9" gives 3 and "1e30" gives the int64 maximum.
    case QorVariableTypeFloatString: return truncateToInteger(stringToDouble(stringValue()));
    case QorVariableTypeArray: return static_cast<std::int64_t>(arrayValue().size());
    case QorVariableTypeList: return static_cast<std::int64_t>(listValue().size());
    case QorVariableTypeDate:
    case QorVariableTypeTime:
    // All three date and time kinds give timestampValue().seconds(), whichever part they show.
    case QorVariableTypeTimestamp: return timestampValue().seconds();
    default: return 0;
    }
}

bool QorVariable::variableAsBoolean() const
{
    switch (type()) {
    case QorVariableTypeString: return stringParseBoolean(stringValue());
    case QorVariableTypeInteger:
    // Strictly positive only: -5 and 0 are both false. Date and time kinds fall to the default and
    // give false.
    case QorVariableTypePointer: return integerValue() > 0;
    case QorVariableTypeFloat: return floatValue() > 0.0;
    case QorVariableTypeFloatString: return stringToDouble(stringValue()) > 0.0;
    case QorVariableTypeArray: return !arrayValue().empty();
    case QorVariableTypeList: return !listValue().empty();
    default: return false;
    }
}

void QorVariable::copyVariableToList(ucstringlist* outLines) const
{
    if (outLines == nullptr)
        return;
    // The list is emptied first, so a None or empty String variable leaves it empty.
    outLines->clear();
    switch (type()) {
    case QorVariableTypeString:
        if (!stringValue().empty())
            stringlistAppendLines(*outLines, stringValue());
        break;
    case QorVariableTypeFloatString: outLines->push_back(stringValue()); break;
    // An Array becomes one line, with the CR line ending passed down to nested Lists.
    case QorVariableTypeArray: outLines->push_back(variableAsString(StringLineEndingTypeCR)); break;
    case QorVariableTypeList: *outLines = listValue(); break;
    case QorVariableTypeInteger:
    case QorVariableTypeFloat:
    case QorVariableTypeDate:
    case QorVariableTypeTime:
    case QorVariableTypeTimestamp:
    case QorVariableTypePointer: outLines->push_back(variableAsString(StringLineEndingTypeNone)); break;
    default: break;
    }
}
