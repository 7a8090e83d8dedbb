/*
 * Checks how a QorVariable of each kind converts to text, to a 64-bit integer, to a boolean and to
 * an emptiness flag, and how it spreads into a list of lines. The fixture's static helpers each
 * start from a default variable and call one setter, so a table row names its kind only once. The
 * table tests run every row under SCOPED_TRACE, so a failure reports its label. Date and time rows
 * are built through the local-clock fixture's localTime and dateTimeAt helpers.
 */
#include "LocalClockFixture.h"

#include "values/QorVariable.h"

#include <functional>
#include <limits>

namespace {

class VariableConversionTest : public LocalClockFixture {
protected:
    static QorVariable string(const ucstring& text)
    {
        QorVariable v;
        v.setStringValue(text);
        return v;
    }
    static QorVariable integer(std::int64_t value)
    {
        QorVariable v;
        v.setIntegerValue(value);
        return v;
    }
    static QorVariable floating(double value)
    {
        QorVariable v;
        v.setFloatValue(value);
        return v;
    }
    static QorVariable floatString(const ucstring& text)
    {
        QorVariable v;
        v.setFloatStringValue(text);
        return v;
    }
    static QorVariable list(const ucstringlist& lines)
    {
        QorVariable v;
        v.setListValue(lines);
        return v;
    }
    static QorVariable pointer(void* address)
    {
        QorVariable v;
        v.setPointerValue(address);
        return v;
    }
    // Takes a pointer to a member setter so that the date, time and timestamp kinds share one
    // builder; the ptime is turned into a QorDateTime by dateTimeAt before the call.
    static QorVariable timeKind(void (QorVariable::*setter)(const QorDateTime&), const boost::posix_time::ptime& at)
    {
        QorVariable v;
        (v.*setter)(dateTimeAt(at));
        return v;
    }
    // {a=1; t}
    static QorVariable smallArray()
    {
        // The unnamed second item is written as bare text without "name=", so this array reads as
        // "{a=1; t}" and its integer is its item count, 2.
        QorVariableArray array;
        array.addIntegerVariable(L"a", 1);
        array.addStringVariable(L"", L"t");
        QorVariable v;
        v.setArrayValue(array);
        return v;
    }
};

TEST_F(VariableConversionTest, EveryKindAsTextIntegerBooleanAndEmptiness)
{
    // Only the address is used, to give the pointer row a non-null value; the int itself is never
    // read.
    int anything = 0;
    // The sub-second part of this moment does not appear in the text forms: the time row reads
    // "09:04:07".
    const auto at = localTime(2017, 3, 5, 9, 4, 7, 250000);
    // Above the 32-bit range, so the integer row fails if the conversion narrows anywhere.
    const std::int64_t above32Bits = 5000000000LL;
    // Each row gives the text expected with no line ending, then the integer, the boolean and the
    // emptiness flag.
    struct Case {
        const char* label;
        QorVariable value;
        ucstring text;
        std::int64_t integer;
        bool boolean;
        bool empty;
    } cases[] = {
        {"none", QorVariable(), L"", 0, false, true},
        {"string number", string(L"42abc"), L"42abc", 42, true, false},
        {"string yes", string(L"  yes "), L"  yes ", 0, true, false},
        {"string negative", string(L"-7"), L"-7", -7, false, false},
        {"string 64-bit", string(L"9000000000"), L"9000000000", 9000000000LL, true, false},
        {"string empty", string(L""), L"", 0, false, true},
        {"string fraction", string(L"0.5"), L"0.5", 0, false, false},
        {"string 2.5", string(L"2.5"), L"2.5", 2, true, false},
        {"integer 64-bit", integer(above32Bits), L"5000000000", above32Bits, true, false},
        {"integer negative", integer(-3), L"-3", -3, false, false},
        {"integer zero", integer(0), L"0", 0, false, true},
        {"float whole", floating(3.0), L"3", 3, true, false},
        {"float half", floating(0.5), L"0.5", 0, true, false},
        {"float negative", floating(-2.7), L"-2.7", -2, false, false},
        {"float large", floating(1234567.0), L"1.23457e+006", 1234567, true, false},
        {"float zero", floating(0.0), L"0", 0, false, true},
        {"float beyond 64 bits", floating(1e300), L"1e+300", std::numeric_limits<std::int64_t>::max(), true, false},
        {"float below 64 bits", floating(-1e300), L"-1e+300", std::numeric_limits<std::int64_t>::min(), false, false},
        {"floatstring zero", floatString(L"0.0"), L"0.0", 0, false, true},
        {"floatstring", floatString(L"2.9"), L"2.9", 2, true, false},
        {"floatstring negative", floatString(L"-2.9"), L"-2.9", -2, false, false},
        {"floatstring empty", floatString(L""), L"", 0, false, true},
        {"floatstring text", floatString(L"abc"), L"abc", 0, false, true},
        {"array", smallArray(), L"{a=1; t}", 2, true, false},
        {"array empty", [] { QorVariable v; v.setArrayValue(QorVariableArray()); return v; }(), L"", 0, false, true},
        {"list", list({L"a", L"b"}), L"ab", 2, true, false},
        {"list empty", list({}), L"", 0, false, true},
        {"date", timeKind(&QorVariable::setDateValue, at), L"03/05/2017", 1488704647, false, false},
        {"time", timeKind(&QorVariable::setTimeValue, at), L"09:04:07", 1488704647, false, false},
        {"timestamp", timeKind(&QorVariable::setTimestampValue, at), L"03/05/2017 09:04:07", 1488704647, false, false},
        {"time midnight", timeKind(&QorVariable::setTimeValue, localTime(2017, 3, 5)), L"00:00:00", 1488672000, false, true},
        {"timestamp midnight", timeKind(&QorVariable::setTimestampValue, localTime(2017, 3, 5)), L"03/05/2017 00:00:00",
         1488672000, false, false},
        {"pointer null", pointer(nullptr), L"NULL", 0, false, true},
        {"pointer", pointer(&anything), L"Pointer", static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&anything)),
         true, false},
    };
    // The rows show the rules: a string's integer is its leading number ("42abc" gives 42, "2.5"
    // gives 2) and its boolean is true for a positive number or a yes-like word. Float booleans
    // follow the sign, so 0.5 is true and -2.7 false. A float's integer truncates toward zero and
    // saturates at the int64 limits for ±1e300. Date, time and timestamp of one moment share one
    // seconds count; midnight is 32647 seconds less (9·3600 + 4·60 + 7). Only the time kind counts
    // midnight as empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // StringLineEndingTypeNone joins list lines with nothing, which is why the list row reads
        // "ab".
        EXPECT_EQ(c.value.variableAsString(StringLineEndingTypeNone), c.text);
        EXPECT_EQ(c.value.variableAsInteger(), c.integer);
        EXPECT_EQ(c.value.variableAsBoolean(), c.boolean);
        EXPECT_EQ(c.value.empty(), c.empty);
    }
}

TEST_F(VariableConversionTest, BooleanOfTextCountsOnlyAsciiLettersAndDigits)
{
    struct Case {
        ucstring text;
        bool expected;
    } cases[] = {
        {L" on ", true}, {L"T", true}, {L"true", true}, {L"Y", true}, {L"yEs", true},
        {L"no", false}, {L"0", false}, {L"007", true}, {L"X1", false}, {L"-1", false},
        {L"\u3000TRUE\u3000", false},  // only ASCII blanks are trimmed here
        {L"\u0154", false},            // low byte reads as 'T'
        {L"\u0159\u0145\u0155", false},  // low bytes read as "YES"
        {L"\u0131", false},            // low byte reads as '1'
    };
    // A string is true for on, t, true, y or yes in any case after trimming ASCII blanks, or for a
    // positive leading number: "007" is true, "-1" and "X1" are false.
    for (const Case& c : cases)
        EXPECT_EQ(string(c.text).variableAsBoolean(), c.expected) << ucstringToUTF8String(c.text);
}

// The chosen ending goes only between lines, never after the last one.
TEST_F(VariableConversionTest, ListTextFollowsTheLineEnding)
{
    const QorVariable lines = list({L"a", L"b"});
    EXPECT_EQ(lines.variableAsString(StringLineEndingTypeNone), L"ab");
    EXPECT_EQ(lines.variableAsString(StringLineEndingTypeCR), L"a\rb");
    EXPECT_EQ(lines.variableAsString(StringLineEndingTypeLF), L"a\nb");
    EXPECT_EQ(lines.variableAsString(StringLineEndingTypeCRLF), L"a\r\nb");
}

TEST_F(VariableConversionTest, NestedArraysNestTheBracesAndPassTheLineEndingDown)
{
    QorVariableArray inner;
    inner.addListVariable(L"l", ucstringlist{L"x", L"y"});
    QorVariableArray outer;
    outer.addArrayVariable(L"in", inner);
    outer.addArrayVariable(L"", inner);
    outer.addArrayVariable(L"none", QorVariableArray());
    QorVariable v;
    v.setArrayValue(outer);
    // The LF ending reaches the list inside each nested array. An unnamed item shows only its
    // braces, and the empty array shows as "none=" with nothing after the equals sign. The integer
    // is the outer item count, 3.
    EXPECT_EQ(v.variableAsString(StringLineEndingTypeLF), L"{in={l=x\ny}; {l=x\ny}; none=}");
    EXPECT_EQ(v.variableAsInteger(), 3);
}

TEST_F(VariableConversionTest, ValueAsLines)
{
    QorVariableArray withList;
    withList.addListVariable(L"l", ucstringlist{L"x", L"y"});
    QorVariable arrayValue;
    arrayValue.setArrayValue(withList);

    struct Case {
        const char* label;
        QorVariable value;
        ucstringlist expected;
    } cases[] = {
        {"string", string(L"a\r\nb\nc\r"), {L"a", L"b", L"c", L""}},
        {"string empty", string(L""), {}},
        {"integer", integer(-12), {L"-12"}},
        {"float", floating(0.25), {L"0.25"}},
        {"floatstring empty", floatString(L""), {L""}},
        {"array joined with CR", arrayValue, {L"{l=x\ry}"}},
        {"list", list({L"p", L"", L"q"}), {L"p", L"", L"q"}},
        {"date", timeKind(&QorVariable::setDateValue, localTime(2017, 3, 5, 9)), {L"03/05/2017"}},
        {"pointer", pointer(nullptr), {L"NULL"}},
        {"none", QorVariable(), {}},
    };
    // A string splits at CRLF, LF or CR alike, and its trailing CR yields a final empty line. An
    // empty string gives no lines, while an empty float string gives one empty line. An array
    // stays on one line with CR inside it, and none gives nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts non-empty so every row shows that copyVariableToList replaces the list's contents
        // rather than appending to them.
        ucstringlist out{L"left over"};
        c.value.copyVariableToList(&out);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
