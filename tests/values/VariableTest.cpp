/*
 * Checks the QorVariable lifecycle apart from conversion: the default kind and creation stamp,
 * name trimming beside an uppercase copy, how typed setters swap payloads, what clear keeps, and
 * how the copy constructor differs from copyFromVariable. The fixture's frozen clock makes the
 * creation stamp exact.
 */
#include "LocalClockFixture.h"

#include "values/QorVariable.h"

namespace {

class VariableTest : public LocalClockFixture {};

TEST_F(VariableTest, NewVariableIsNoneStampedNow)
{
    // Freezing before construction is what lets the stamp be compared for equality.
    freezeClockAt(localTime(2022, 8, 9, 10, 11, 12));
    const QorVariable v;
    EXPECT_EQ(v.type(), QorVariableTypeNone);
    EXPECT_TRUE(v.name().empty());
    EXPECT_EQ(v.timestampValue().dateTime(), localTime(2022, 8, 9, 10, 11, 12));
}

TEST_F(VariableTest, NameIsStoredTrimmedBesideItsNormalisedForm)
{
    QorVariable v;
    v.setName(L"\u3000 my K\u00e9y\t");
    // Trimming removes the ideographic space as well as the tab, but the uppercase form changes
    // only ASCII letters: é stays lowercase.
    EXPECT_EQ(v.name(), L"my K\u00e9y");
    EXPECT_EQ(v.nameUppercase(), L"MY K\u00e9Y");
}

TEST_F(VariableTest, TypedSettersKeepTheNameAndDropOtherPayloads)
{
    QorVariable v;
    v.setName(L"n");
    v.setListValue({L"a"});
    v.setFloatValue(2.5);
    v.setIntegerValue(7);
    EXPECT_EQ(v.name(), L"n");
    EXPECT_EQ(v.type(), QorVariableTypeInteger);
    EXPECT_TRUE(v.listValue().empty());
    EXPECT_EQ(v.floatValue(), 0.0);

    v.setStringValue(L"s");
    EXPECT_EQ(v.integerValue(), 0);
    // A setter may be fed its own current payload: the concatenation "ss" is built before the old
    // string is dropped.
    v.setStringValue(v.stringValue() + v.stringValue());
    EXPECT_EQ(v.stringValue(), L"ss");
    // The list passed back by reference survives, and the string payload is still cleared.
    v.setListValue(v.listValue());
    EXPECT_TRUE(v.stringValue().empty());
}

TEST_F(VariableTest, ClearKeepsTheTimestampAndTheNameUnlessAsked)
{
    QorVariable v;
    v.setName(L"n");
    v.setTimestampValue(dateTimeAt(localTime(2001, 1, 1, 1)));
    v.clear(false);
    EXPECT_EQ(v.type(), QorVariableTypeNone);
    EXPECT_EQ(v.name(), L"n");
    EXPECT_EQ(v.timestampValue().dateTime(), localTime(2001, 1, 1, 1));
    v.clear(true);
    EXPECT_TRUE(v.name().empty());
    EXPECT_TRUE(v.nameUppercase().empty());
    EXPECT_EQ(v.timestampValue().dateTime(), localTime(2001, 1, 1, 1));
}

TEST_F(VariableTest, CopyConstructorCopiesFieldsCopyFromVariableRebuildsThem)
{
    QorVariable source;
    source.setName(L"name");
    // The mutable accessors bypass the setters, leaving the uppercase name and the string payload
    // out of step with the name and kind. The copy constructor carries them over as they are,
    // while copyFromVariable rebuilds them from the name and kind and so drops the stray string.
    source.mutableNameUppercase() = L"stale";
    source.setTimeValue(dateTimeAt(localTime(2010, 10, 10, 10, 10, 10)));
    source.mutableStringValue() = L"left over";

    const QorVariable copy(source);
    EXPECT_EQ(copy.nameUppercase(), L"stale");
    EXPECT_EQ(copy.stringValue(), L"left over");

    QorVariable rebuilt;
    rebuilt.setStringValue(L"old");
    rebuilt.copyFromVariable(source);
    EXPECT_EQ(rebuilt.nameUppercase(), L"NAME");
    EXPECT_EQ(rebuilt.type(), QorVariableTypeTime);
    EXPECT_EQ(rebuilt.timestampValue().dateTime(), localTime(2010, 10, 10, 10, 10, 10));
    EXPECT_TRUE(rebuilt.stringValue().empty());

    // Copying a default variable clears the name too, unlike clear(false).
    rebuilt.copyFromVariable(QorVariable());
    EXPECT_EQ(rebuilt.type(), QorVariableTypeNone);
    EXPECT_TRUE(rebuilt.name().empty());
}

TEST_F(VariableTest, UnknownKindReadsAsNothing)
{
    QorVariable v;
    v.setIntegerValue(5);
    // A kind outside the known set makes every conversion read as none, and the stored integer 5
    // is ignored.
    v.setType(static_cast<QorVariableType>(42));
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.variableAsString(StringLineEndingTypeNone), L"");
    EXPECT_EQ(v.variableAsInteger(), 0);
    EXPECT_FALSE(v.variableAsBoolean());
    ucstringlist out{L"x"};
    v.copyVariableToList(&out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
