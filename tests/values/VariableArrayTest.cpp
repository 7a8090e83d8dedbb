/*
 * Tests QorVariableArray, an ordered list of named QorVariable values that can be found by name or
 * position, added, set, renamed and removed. Lookups trim the given name and ignore ASCII case,
 * adds append without checking for duplicates, and set operations replace the first variable with
 * the name or append a new one. Text passed to typed adds is converted by kind, and arrays held
 * inside variables are deep copies, even when they are taken from the array itself. The fixture
 * freezes the clock for the test with dates.
 */
#include "LocalClockFixture.h"

#include "values/QorVariableArray.h"

#include <iterator>
#include <vector>

namespace {

class VariableArrayTest : public LocalClockFixture {
protected:
    static std::vector<ucstring> names(const QorVariableArray& array)
    {
        std::vector<ucstring> result;
        for (const QorVariable& v : array)
            result.push_back(v.name());
        return result;
    }

    // Turns the bool-plus-out-iterator lookup into a pointer, so a missing name compares equal to
    // nullptr.
    static const QorVariable* find(const QorVariableArray& array, const ucstring& name)
    {
        QorVariableArray::const_iterator found;
        return array.variableWithName(name, found) ? &*found : nullptr;
    }
};

// Follows the offending name in every name-rule error. variableNameIsValid shows the name as
// passed, while the add operations show it trimmed.
const ucstring invalidNameTail = L"; Variable Names cannot contain the following: \",',$,{,},;";

TEST_F(VariableArrayTest, LookupIsTrimmedAndAsciiCaseBlind)
{
    // Stored names are trimmed, and lookup trims the asked name and upper-cases only ASCII
    // letters. When several variables match, the first one added wins, so "\tmode  " finds " Mode"
    // (value 1), not "MODE" (value 2).
    QorVariableArray array;
    array.addIntegerVariable(L" Mode", 1);
    array.addIntegerVariable(L"MODE", 2);
    array.addIntegerVariable(L"\u00e9t\u00e9", 3);
    array.addIntegerVariable(L"", 4);
    array.addIntegerVariable(L"", 5);

    ASSERT_EQ(array.size(), 5u);
    const QorVariable* mode = find(array, L"\tmode  ");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->name(), L"Mode");
    EXPECT_EQ(mode->nameUppercase(), L"MODE");
    EXPECT_EQ(mode->integerValue(), 1);

    ASSERT_NE(find(array, L"\u00e9T\u00e9"), nullptr);
    EXPECT_EQ(find(array, L"\u00c9T\u00c9"), nullptr);  // other letters keep their case
    ASSERT_NE(find(array, L"  "), nullptr);
    EXPECT_EQ(find(array, L"  ")->integerValue(), 4);  // an empty name finds the first unnamed
    EXPECT_EQ(find(array, L"mod"), nullptr);

    QorVariableArray::iterator writable;
    // The mutable lookup yields an iterator that writes into the array itself, as the check
    // through begin() shows.
    ASSERT_TRUE(array.mutableVariableWithName(L"MoDe", writable));
    writable->setIntegerValue(10);
    EXPECT_EQ(array.begin()->integerValue(), 10);
}

TEST_F(VariableArrayTest, PositionLookup)
{
    QorVariableArray array;
    array.addStringVariable(L"a", L"1");
    array.addStringVariable(L"b", L"2");
    QorVariableArray::const_iterator found;
    ASSERT_TRUE(array.variableAtIndex(1, found));
    EXPECT_EQ(found->name(), L"b");
    // Indexes are zero-based; index 2 of two variables fails, and so does the largest size_t.
    EXPECT_FALSE(array.variableAtIndex(2, found));
    QorVariableArray::iterator writable;
    EXPECT_FALSE(array.mutableVariableAtIndex(static_cast<std::size_t>(-1), writable));
    ASSERT_TRUE(array.mutableVariableAtIndex(0, writable));
    EXPECT_EQ(writable->name(), L"a");
    EXPECT_EQ(array.rbegin()->name(), L"b");
}

// String text loses its surrounding blanks and one pair of quotes only when it starts and ends
// with the same quote mark; otherwise it is kept, blanks and all. A lone "'" counts as both ends
// and gives an empty string, and doubled inner quotes stay.
TEST_F(VariableArrayTest, StringFromTextStripsOnlyMatchingQuotes)
{
    struct Case {
        ucstring in;
        ucstring stored;
    } cases[] = {
        {L"  'x'  ", L"x"},
        {L"  x  ", L"  x  "},
        {L"'x\"", L"'x\""},
        {L" \"a b\" ", L"a b"},
        {L"' a '", L" a "},
        {L"'", L""},
        {L"\"\"", L""},
        {L"'it''s'", L"it''s"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        QorVariableArray array;
        EXPECT_EQ(array.addStringVariable(L"s", c.in), L"");
        EXPECT_EQ(array.begin()->stringValue(), c.stored) << ucstringToUTF8String(c.in);
        EXPECT_EQ(array.begin()->type(), QorVariableTypeString);

        array.setStringVariable(L"s", c.in);
        EXPECT_EQ(array.begin()->stringValue(), c.stored) << ucstringToUTF8String(c.in);
    }
}

TEST_F(VariableArrayTest, NumbersFromText)
{
    // Integers are read from leading digits after blanks: "12abc" gives 12, text with no digits
    // gives 0, and 9999999999 is not clipped to 32 bits. Floats accept an exponent, and booleans
    // are stored as the integers 1 and 0.
    QorVariableArray array;
    array.addIntegerVariable(L"empty", L"   ");
    array.addIntegerVariable(L"prefix", L" 12abc");
    array.addIntegerVariable(L"wide", L"9999999999");
    array.addIntegerVariable(L"none", L"abc");
    array.addFloatVariable(L"fempty", L"");
    array.addFloatVariable(L"fexp", L" 2.5e3 ");
    array.addBooleanVariable(L"yes", true);
    array.addBooleanVariable(L"no", false);

    EXPECT_EQ(find(array, L"empty")->integerValue(), 0);
    EXPECT_EQ(find(array, L"prefix")->integerValue(), 12);
    EXPECT_EQ(find(array, L"wide")->integerValue(), 9999999999LL);
    EXPECT_EQ(find(array, L"none")->integerValue(), 0);
    EXPECT_EQ(find(array, L"fempty")->type(), QorVariableTypeFloat);
    EXPECT_EQ(find(array, L"fempty")->floatValue(), 0.0);
    EXPECT_EQ(find(array, L"fexp")->floatValue(), 2500.0);
    EXPECT_EQ(find(array, L"yes")->type(), QorVariableTypeInteger);
    EXPECT_EQ(find(array, L"yes")->integerValue(), 1);
    EXPECT_EQ(find(array, L"no")->integerValue(), 0);
}

TEST_F(VariableArrayTest, ListFromTextEndsALineAtEveryBreak)
{
    // Each \n, \r\n or lone \r ends a line, so a trailing break adds an empty last line and empty
    // text gives one empty line. Surrounding quotes are stripped before the split, and unquoted
    // blanks stay.
    struct Case {
        ucstring in;
        ucstringlist lines;
    } cases[] = {
        {L"", {L""}},
        {L"a\nb\n", {L"a", L"b", L""}},
        {L"a\r\nb\rc", {L"a", L"b", L"c"}},
        {L"'a\nb'", {L"a", L"b"}},
        {L" x ", {L" x "}},
    };
    for (const Case& c : cases) {
        QorVariableArray array;
        array.addListVariable(L"l", c.in);
        EXPECT_EQ(array.begin()->listValue(), c.lines) << ucstringToUTF8String(c.in);
        array.setListVariable(L"l", c.in);
        EXPECT_EQ(array.begin()->listValue(), c.lines) << ucstringToUTF8String(c.in);
    }
}

TEST_F(VariableArrayTest, NameRule)
{
    QorVariableArray array;
    // The forbidden characters are the six listed in invalidNameTail, and a name that holds any of
    // them is neither accepted nor added.
    for (const ucstring bad : {L"a;b", L"$x", L"x'y", L"a\"b", L"{", L"}"}) {
        EXPECT_EQ(array.variableNameIsValid(bad, false), L"Invalid Variable Name: " + bad + invalidNameTail);
        EXPECT_EQ(array.addStringVariable(bad, L"v"), L"Invalid Variable Name: " + bad + invalidNameTail);
    }
    EXPECT_TRUE(array.empty());

    // Adds trim the name before checking, so the message shows "a;b"; with true as the third
    // argument the same name is added.
    EXPECT_EQ(array.addIntegerVariable(L" a;b ", 1), L"Invalid Variable Name: a;b" + invalidNameTail);
    EXPECT_EQ(array.variableNameIsValid(L" a;b ", false), L"Invalid Variable Name:  a;b " + invalidNameTail);
    EXPECT_EQ(array.addIntegerVariable(L"a;b", 1, true), L"");
    EXPECT_EQ(array.size(), 1u);

    // Commas, dots, blanks inside and other letters are fine; an empty name always is.
    for (const ucstring good : {L"a,b", L"a.b", L"a b", L"\u00e9", L"", L"  "})
        EXPECT_EQ(array.variableNameIsValid(good, true), L"") << ucstringToUTF8String(good);

    array.addStringVariable(L"Key", L"v");
    // With true as the second argument the name is also compared with existing ones after trimming
    // and ASCII upper-casing, so " kEY " matches "Key".
    EXPECT_EQ(array.variableNameIsValid(L" kEY ", true), L"Duplicate Variable Name:  kEY ");
    EXPECT_EQ(array.variableNameIsValid(L" kEY ", false), L"");
    // Adding never checks for duplicates.
    EXPECT_EQ(array.addStringVariable(L"KEY", L"w"), L"");
    EXPECT_EQ(array.size(), 3u);
}

TEST_F(VariableArrayTest, SetReplacesTheFirstOfTheNameOrAppends)
{
    // Set operations refuse a blank name. Otherwise they update the first variable matching the
    // trimmed, case-blind name, giving it the trimmed new spelling ("Mode"), the new type and
    // value and an empty list, and they leave later matches alone.
    QorVariableArray array;
    EXPECT_EQ(array.setStringVariable(L"  ", L"x"), L"Variable Name was blank.");
    EXPECT_EQ(array.setIntegerVariable(L"", 5), L"Variable Name was blank.");
    EXPECT_TRUE(array.empty());

    array.addListVariable(L"mode", L"a\nb");
    array.addStringVariable(L"MODE", L"second");
    EXPECT_EQ(array.setIntegerVariable(L" Mode ", L" 42 "), L"");
    ASSERT_EQ(array.size(), 2u);
    const QorVariable& first = *array.begin();
    EXPECT_EQ(first.name(), L"Mode");
    EXPECT_EQ(first.type(), QorVariableTypeInteger);
    EXPECT_EQ(first.integerValue(), 42);
    EXPECT_TRUE(first.listValue().empty());
    EXPECT_EQ(std::next(array.begin())->stringValue(), L"second");

    // The name rule is not applied by the set operations.
    EXPECT_EQ(array.setFloatVariable(L"x;y", L"1.5"), L"");
    EXPECT_EQ(array.setIntegerVariable(L"big", 1LL << 40), L"");
    // "x;y" and "big" match nothing, so they are appended after the two existing variables.
    EXPECT_EQ(names(array), (std::vector<ucstring>{L"Mode", L"MODE", L"x;y", L"big"}));
    EXPECT_EQ(find(array, L"X;Y")->floatValue(), 1.5);
    EXPECT_EQ(find(array, L"big")->integerValue(), 1LL << 40);
}

TEST_F(VariableArrayTest, Renaming)
{
    QorVariableArray array;
    array.addStringVariable(L"a", L"1");
    array.addStringVariable(L"b", L"2");
    array.addStringVariable(L"", L"3");

    // The index is checked first. With true as the last argument, a name already used by any
    // variable is refused, including the variable being renamed ("a" at 0), and the message shows
    // the name untrimmed. With false, duplicates are allowed. The name rule isn't applied, and the
    // stored name is trimmed and upper-cased ("P;Q").
    EXPECT_EQ(array.setNameOfVariableAtIndex(L"c", 5, false), L"A variable with index 5 was not found.");
    EXPECT_EQ(array.setNameOfVariableAtIndex(L" B ", 0, true), L"There is already a variable named  B .");
    EXPECT_EQ(array.setNameOfVariableAtIndex(L"a", 0, true), L"There is already a variable named a.");
    EXPECT_EQ(array.setNameOfVariableAtIndex(L"b", 0, false), L"");
    EXPECT_EQ(array.setNameOfVariableAtIndex(L" p;q ", 2, true), L"");
    EXPECT_EQ(names(array), (std::vector<ucstring>{L"b", L"b", L"p;q"}));
    EXPECT_EQ(std::prev(array.end())->nameUppercase(), L"P;Q");
}

TEST_F(VariableArrayTest, Removing)
{
    QorVariableArray array;
    array.addIntegerVariable(L"", 0);
    array.addIntegerVariable(L"x", 1);
    array.addIntegerVariable(L"X", 2);
    array.addIntegerVariable(L"y", 3);

    // A blank name removes nothing, even though the array starts with an unnamed variable, and an
    // absent name is ignored.
    array.removeVariable(L"   ");
    array.removeVariable(L"absent");
    EXPECT_EQ(array.size(), 4u);
    // Only the first match is removed: "x" goes and "X" stays.
    array.removeVariable(L" x");
    EXPECT_EQ(names(array), (std::vector<ucstring>{L"", L"X", L"y"}));

    // Removing by iterator returns the iterator to the next variable, and end() when the last one
    // is removed.
    QorVariableArray::iterator next = array.removeVariable(std::next(array.begin()));
    EXPECT_EQ(next->name(), L"y");
    EXPECT_EQ(array.removeVariable(next), array.end());
    array.clear();
    EXPECT_TRUE(array.empty());
}

TEST_F(VariableArrayTest, TypedAddsKeepTheirKinds)
{
    freezeClockAt(localTime(2020, 1, 1));
    const QorDateTime when = dateTimeAt(localTime(2017, 3, 5, 9, 4, 7));
    int target = 0;
    QorVariableArray nested;
    nested.addStringVariable(L"n", L"v");

    QorVariableArray array;
    // Date and timestamp adds keep their own types and the full date-time given, and the pointer
    // add stores the address itself.
    array.addDateVariable(L"d", when);
    array.addTimestampVariable(L"ts", when);
    array.addPointerVariable(L"p", &target);
    array.addArrayVariable(L"arr", nested);
    array.addListVariable(L"lines", ucstringlist{L"1", L"2"});

    EXPECT_EQ(find(array, L"d")->type(), QorVariableTypeDate);
    EXPECT_EQ(find(array, L"d")->timestampValue().dateTime(), when.dateTime());
    EXPECT_EQ(find(array, L"ts")->type(), QorVariableTypeTimestamp);
    EXPECT_EQ(find(array, L"p")->type(), QorVariableTypePointer);
    EXPECT_EQ(find(array, L"p")->pointerValue(), &target);
    EXPECT_EQ(find(array, L"arr")->variableAsString(StringLineEndingTypeNone), L"{n=v}");
    EXPECT_EQ(find(array, L"lines")->listValue().size(), 2u);

    nested.clear();
    EXPECT_EQ(find(array, L"arr")->arrayValue().size(), 1u);  // held as its own copy
}

TEST_F(VariableArrayTest, AddVariableAppendsACopyUnderItsTrimmedName)
{
    QorVariable source;
    // addVariable trims this name and rebuilds its uppercase form from the trimmed text.
    source.mutableName() = L"  raw  ";  // bypasses setName on purpose
    source.setStringValue(L"v");
    QorVariableArray array;
    EXPECT_EQ(array.addVariable(source), L"");
    EXPECT_EQ(array.begin()->name(), L"raw");
    EXPECT_EQ(array.begin()->nameUppercase(), L"RAW");

    QorVariable bad;
    bad.setName(L"{x}");
    EXPECT_EQ(array.addVariable(bad), L"Invalid Variable Name: {x}" + invalidNameTail);
    // With true the name rule is skipped and "{x}" is added.
    EXPECT_EQ(array.addVariable(bad, true), L"");
    EXPECT_EQ(array.size(), 2u);

    // From one of its own variables.
    EXPECT_EQ(array.addVariable(*array.begin()), L"");
    EXPECT_EQ(std::prev(array.end())->stringValue(), L"v");
}

TEST_F(VariableArrayTest, CopiesAreDeep)
{
    QorVariableArray inner;
    inner.addStringVariable(L"leaf", L"1");
    QorVariableArray original;
    original.addArrayVariable(L"branch", inner);

    QorVariableArray copied(original);
    QorVariableArray fromCopy;
    fromCopy.addStringVariable(L"gone", L"x");
    // copyFromVariableArray first drops what the target held ("gone"), then copies deeply, as does
    // the copy constructor; changing the original's nested leaf afterwards changes neither copy.
    fromCopy.copyFromVariableArray(original);

    QorVariableArray::iterator branch;
    ASSERT_TRUE(original.mutableVariableWithName(L"branch", branch));
    branch->mutableArrayValue().begin()->setStringValue(L"changed");

    EXPECT_EQ(copied.begin()->variableAsString(StringLineEndingTypeNone), L"{leaf=1}");
    EXPECT_EQ(fromCopy.size(), 1u);
    EXPECT_EQ(fromCopy.begin()->variableAsString(StringLineEndingTypeNone), L"{leaf=1}");
    EXPECT_EQ(original.begin()->variableAsString(StringLineEndingTypeNone), L"{leaf=changed}");
}

TEST_F(VariableArrayTest, AnArrayCanTakeCopiesOfItselfAndOfItsParts)
{
    QorVariableArray array;
    array.addIntegerVariable(L"a", 1);
    // The array added to itself captures its content before the add, so the new member prints as
    // {a=1} without itself.
    array.addArrayVariable(L"self", array);
    EXPECT_EQ(array.size(), 2u);
    EXPECT_EQ(std::prev(array.end())->variableAsString(StringLineEndingTypeNone), L"{a=1}");

    // Replacing an array by a copy of its own nested array.
    QorVariableArray::iterator self;
    ASSERT_TRUE(array.mutableVariableWithName(L"self", self));
    // Replacing the array with a copy of its own nested array must copy the source before the old
    // content goes; the result is the single "a".
    array.copyFromVariableArray(self->arrayValue());
    EXPECT_EQ(names(array), (std::vector<ucstring>{L"a"}));

    QorVariable holder;
    holder.setArrayValue(array);
    // A variable set from its own array, then copied from an element it holds, keeps that
    // element's name, type and value.
    holder.setArrayValue(holder.arrayValue());
    EXPECT_EQ(holder.variableAsString(StringLineEndingTypeNone), L"{a=1}");
    holder.copyFromVariable(*holder.arrayValue().begin());
    EXPECT_EQ(holder.type(), QorVariableTypeInteger);
    EXPECT_EQ(holder.name(), L"a");

    QorVariable outer;
    outer.setArrayValue(array);
    // Assigning from an element of the assigned variable's own array still leaves the integer 1.
    outer = *outer.arrayValue().begin();
    EXPECT_EQ(outer.integerValue(), 1);
}

}  // namespace
