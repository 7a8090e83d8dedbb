/*
 * Checks the text format of QorVariableArray in both directions: parsing preference lines or one
 * delimited text into typed variables, adding or setting single variables from text, and writing
 * variables back as lines. describe flattens an array into "name:kind:text" strings, with the kind
 * numbers held in the S, I, F, A and L_ prefixes, so a whole result compares in one expectation.
 * The round-trip tests write with quoting and read back with the duplicate check, showing that
 * written lines parse to the same variables. Error cases compare exact messages, and after a
 * failure the array holds only the variables read before it.
 */
#include "LocalClockFixture.h"

#include "values/QorVariableArray.h"

#include <string>
#include <vector>

namespace {

// Each variable as "name:kind:text", nested arrays through their text.
std::vector<std::wstring> describe(const QorVariableArray& array)
{
    std::vector<std::wstring> out;
    for (const QorVariable& v : array)
        out.push_back(v.name() + L":" + std::to_wstring(v.type()) + L":" + v.variableAsString(StringLineEndingTypeCR));
    return out;
}

// Kind numbers as type() reports them: 1 string, 2 integer, 3 float, 5 array, 6 list. The list
// prefix is named L_ because L is the wide-literal prefix.
const std::wstring S = L":1:", I = L":2:", F = L":3:", A = L":5:", L_ = L":6:";

class VariableTextTest : public LocalClockFixture {};

TEST_F(VariableTextTest, ReadsPreferenceLines)
{
    struct Case {
        ucstringlist lines;
        ucstring error;
        std::vector<std::wstring> variables;
    } cases[] = {
        {{L"A='x'", L"B=5"}, L"", {L"A" + S + L"x", L"B" + I + L"5"}},
        {{L""}, L"", {S}},
        {{L"  A = \"x\"  "}, L"", {L"A" + S + L"x"}},
        {{L"A='x?y'"}, L"Ending Quote not Found for Variable named A.", {}},
        {{L"A='x\\?y'"}, L"", {L"A" + S + L"x?y"}},
        {{L"A='x;y'"}, L"", {L"A" + S + L"x;y"}},
        {{L"A='it\\'s'", L"B='c:\\temp'", L"C='a\\\\b'"}, L"",
         {L"A" + S + L"it's", L"B" + S + L"c:\\temp", L"C" + S + L"a\\b"}},
        {{L"A='x' junk"}, L"Expected a Semicolon after the Value for the Variable named A.", {}},
        {{L"'x' y"}, L"Expected a Delimiter after the Value 'x'.", {}},
        {{L"A='x'=2"}, L"Unexpected Equals after the Value for the Variable named A.", {}},
        {{L"'abc"}, L"Ending Quote not Found for Unnamed Variable 'abc.", {}},
        {{L"A={x=1}"}, L"", {L"A" + A + L"{x=1}"}},
        {{L"A={x=1"},
         L"The number of closing Curly Brackets does not Match the number of opening Curly Brackets for Variable named A.",
         {}},
        {{L"{x"},
         L"The number of closing Curly Brackets does not Match the number of opening Curly Brackets for Unnamed "
         L"Variable {x .",
         {}},
        {{L"A=one<CR>two"}, L"", {L"A" + L_ + L"one\rtwo"}},
        {{L"A= 12", L"B= hi", L"C=1.5", L"D=1=2"}, L"",
         {L"A" + I + L"12", L"B" + S + L" hi", L"C" + F + L"1.5", L"D" + S + L"1=2"}},
        {{L"A=1", L"a=2"}, L"Duplicate Variable Name: a", {L"A" + I + L"1"}},
        {{L"a;b=1"}, L"Invalid Variable Name: a;b; Variable Names cannot contain the following: \",',$,{,},;", {}},
        {{L"'k'=5"}, L"", {L"'k'" + I + L"5"}},
        {{L"A=1", L"B='x", L"C=3"}, L"Ending Quote not Found for Variable named B.", {L"A" + I + L"1"}},
        {{L"A=1?B=2"}, L"", {L"A" + I + L"1", L"B" + I + L"2"}},
    };
    // Every line is parsed as if from a preference file. The rows show that "?" separates
    // variables, and inside quotes it must be escaped as "\?". A backslash escapes only a quote,
    // "?" or another backslash, so "c:\temp" keeps its backslash. "<CR>" in an unquoted value
    // makes a list. An unquoted "12" is trimmed to an integer, but " hi" keeps its blank as a
    // string, and "1=2" is a string. A quoted name such as 'k' keeps its quotes. A single empty
    // line gives one unnamed empty string.
    for (const Case& c : cases) {
        QorVariableArray array;
        // Duplicate check on, comma delimiter off, as preference reading uses them.
        EXPECT_EQ(array.parseVariables(c.lines, true, false, true), c.error) << c.lines.front();
        EXPECT_EQ(describe(array), c.variables) << c.lines.front();
    }
}

TEST_F(VariableTextTest, WithoutDuplicateCheckALaterItemReplaces)
{
    QorVariableArray array;
    // With the duplicate check off, a name matching without regard to case replaces the earlier
    // variable, taking the new spelling and kind.
    EXPECT_EQ(array.parseVariables(ucstringlist{L"A=1", L"a='two'"}, false, false, true), L"");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"a" + S + L"two"}));
}

TEST_F(VariableTextTest, ReadsOneTextWithDelimiters)
{
    QorVariableArray commas;
    // With the comma flag on, commas split the text and "\," keeps a literal comma. With it off,
    // "1,b" stays one string and gains the trailing blank shown.
    EXPECT_EQ(commas.parseVariables(L"a=1,b='x\\,y'", false, true, false), L"");
    EXPECT_EQ(describe(commas), (std::vector<std::wstring>{L"a" + I + L"1", L"b" + S + L"x,y"}));

    QorVariableArray noCommas;
    EXPECT_EQ(noCommas.parseVariables(L"a=1,b", false, false, false), L"");
    EXPECT_EQ(describe(noCommas), (std::vector<std::wstring>{L"a" + S + L"1,b "}));

    QorVariableArray braced;
    // A whole text in braces parses as one unnamed array holding the inner variables.
    EXPECT_EQ(braced.parseVariables(L"{A= hi}", false, false, false), L"");
    ASSERT_EQ(braced.size(), 1u);
    EXPECT_EQ(describe(braced.begin()->arrayValue()), (std::vector<std::wstring>{L"A" + S + L" hi "}));

    QorVariableArray none;
    // No lines give no variables and no error, unlike one empty line, which gives an unnamed empty
    // string.
    EXPECT_EQ(none.parseVariables(ucstringlist{}, true, false, true), L"");
    EXPECT_TRUE(none.empty());
}

TEST_F(VariableTextTest, NestedArraysMaySpanLines)
{
    QorVariableArray array;
    // An open brace lets an array continue onto the next line. An unescaped "?" inside it
    // separates items, and "\?" keeps a literal one.
    EXPECT_EQ(array.parseVariables(ucstringlist{L"A={x=1?", L"y='a\\?b'}", L"B=2"}, true, false, true), L"");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"A" + A + L"{x=1; y=a?b}", L"B" + I + L"2"}));
}

TEST_F(VariableTextTest, AddVariableTypesByText)
{
    struct Case {
        ucstring text;
        ucstring error;
        std::wstring variable;
    } cases[] = {
        {L" 'x' ", L"", L"N" + S + L"x"},
        {L"\"a\rb\"", L"", L"N" + L_ + L"a\rb"},
        {L"'x\"", L"Ending Quote Not Found or Not Matched for String Variable named N.", L""},
        {L"{a=1?b='t'}", L"", L"N" + A + L"{a=1; b=t}"},
        {L"{a=1", L"Closing Curly Bracket Not Found for Array Variable named N.", L""},
        {L"{a='1}", L"Ending Quote not Found for Variable named a.", L""},
        {L"42", L"", L"N" + I + L"42"},
        {L"-3", L"", L"N" + I + L"-3"},
        {L"1.5", L"", L"N" + F + L"1.5"},
        {L".5", L"", L"N" + F + L"0.5"},
        {L"-", L"", L"N" + S + L"-"},
        {L".", L"", L"N" + S + L"."},
        {L"1.2.3", L"", L"N" + S + L"1.2.3"},
        {L"12ab", L"", L"N" + S + L"12ab"},
        {L" hi ", L"", L"N" + S + L" hi "},
        {L"a\nb", L"", L"N" + L_ + L"a\rb"},
        {L"  ", L"", L"N" + S},
    };
    for (const Case& c : cases) {
        QorVariableArray array;
        // The kind follows the text. Quotes give a string, or a list if there is a line break.
        // Braces give an array. An optional minus, digits and at most one point give an integer or
        // a float, so ".5" becomes 0.5. Anything else is a string kept with its blanks. The name "
        // N " is trimmed to "N", and a failed row adds nothing.
        EXPECT_EQ(array.addVariable(L" N ", c.text), c.error) << c.text;
        EXPECT_EQ(describe(array), c.error.empty() ? std::vector<std::wstring>{c.variable} : std::vector<std::wstring>{})
            << c.text;
    }
}

TEST_F(VariableTextTest, AddVariableAppliesTheNameRuleUnlessSkipped)
{
    QorVariableArray array;
    // "$" breaks the name rule whether or not there is a value. True as the third argument skips
    // the check, and an empty name with empty text is still accepted.
    EXPECT_NE(array.addVariable(L"a$", L"1"), L"");
    EXPECT_NE(array.addVariable(L"a$", L""), L"");
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(array.addVariable(L"a$", L"1", true), L"");
    EXPECT_EQ(array.addVariable(L"", L""), L"");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"a$" + I + L"1", S}));
}

TEST_F(VariableTextTest, SetVariableReplacesOrAppends)
{
    QorVariableArray array;
    // A blank name is an error. Blank text for a name not present adds nothing. For a present
    // name, matched without regard to case, empty text empties the value but keeps its kind and
    // takes the new spelling, "COUNT". Quoted text changes the kind to string. A failed parse
    // leaves the existing entry as it was, so "seven" and "{x=1}" survive.
    EXPECT_EQ(array.setVariable(L"  ", L"1"), L"Variable Name was blank.");
    EXPECT_EQ(array.setVariable(L"missing", L" "), L"");
    EXPECT_TRUE(array.empty());

    EXPECT_EQ(array.setVariable(L"count", L"7"), L"");
    EXPECT_EQ(array.setVariable(L"COUNT", L""), L"");  // emptied, still an Integer
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"COUNT" + I + L"0"}));

    EXPECT_EQ(array.setVariable(L"count", L"'seven'"), L"");
    EXPECT_EQ(array.setVariable(L"list", L"a\rb"), L"");
    EXPECT_EQ(array.setVariable(L"arr", L"{x=1}"), L"");
    EXPECT_EQ(array.setVariable(L"arr", L"{y=2"), L"Closing Curly Bracket Not Found for Array Variable named arr.");
    EXPECT_EQ(array.setVariable(L"count", L"'x"), L"Ending Quote Not Found or Not Matched for String Variable named count.");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"count" + S + L"seven", L"list" + L_ + L"a\rb",
                                                          L"arr" + A + L"{x=1}"}));
}

TEST_F(VariableTextTest, ArraysFromText)
{
    QorVariableArray array;
    // Outer braces are required unless the text is empty, and the message omits "named" for an
    // unnamed array. The name rule applies after the brace and content checks pass.
    EXPECT_EQ(array.addArrayVariable(L"a", L"x"), L"Start and End Curly Brackets not found for Array Variable named a.");
    EXPECT_EQ(array.addArrayVariable(L"", L"{x"), L"Start and End Curly Brackets not found for Array Variable.");
    EXPECT_EQ(array.addArrayVariable(L"b", L"{x='1}"), L"Ending Quote not Found for Variable named x.");
    EXPECT_EQ(array.addArrayVariable(L"c;", L"{}"), L"Invalid Variable Name: c;; Variable Names cannot contain the following: \",',$,{,},;");
    EXPECT_TRUE(array.empty());

    // Empty text, or braces holding only blanks, give an empty array, and blanks around the braces
    // are allowed.
    EXPECT_EQ(array.addArrayVariable(L"e", L""), L"");
    EXPECT_EQ(array.addArrayVariable(L"f", L"{  }"), L"");
    EXPECT_EQ(array.addArrayVariable(L"g", L" {x=1?{y=2}} "), L"");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"e" + A, L"f" + A, L"g" + A + L"{x=1; {y=2}}"}));

    // setArrayVariable replaces a case-insensitive match in place ("G" takes g's slot and
    // spelling) or appends a new name ("h").
    EXPECT_EQ(array.setArrayVariable(L" ", L"{}"), L"Variable Name was blank.");
    EXPECT_EQ(array.setArrayVariable(L"h", L"x"), L"Start and End Curly Brackets not found for Array Variable named h.");
    EXPECT_EQ(array.setArrayVariable(L"G", L"{z=3}"), L"");
    EXPECT_EQ(array.setArrayVariable(L"h", L"{}"), L"");
    EXPECT_EQ(describe(array), (std::vector<std::wstring>{L"e" + A, L"f" + A, L"G" + A + L"{z=3}", L"h" + A}));
}

std::wstring nestedArrays(int levels)
{
    // For example, nestedArrays(2) gives "A={{x=1}}".
    return L"A=" + std::wstring(levels, L'{') + L"x=1" + std::wstring(levels, L'}');
}

TEST_F(VariableTextTest, NestingIsBounded)
{
    QorVariableArray deep;
    // 32 levels parse and 33 fail, so the bound sits at 32 brace levels. The outer brace passed to
    // addArrayVariable adds one level to the 40.
    EXPECT_EQ(deep.parseVariables(ucstringlist{nestedArrays(32)}, true, false, true), L"");
    ASSERT_EQ(deep.size(), 1u);

    QorVariableArray deeper;
    EXPECT_EQ(deeper.parseVariables(ucstringlist{nestedArrays(33)}, true, false, true),
              L"Too many nested Curly Brackets for Array Variable named A.");
    EXPECT_TRUE(deeper.empty());
    EXPECT_EQ(deeper.addArrayVariable(L"", L"{" + nestedArrays(40) + L"}", true),
              L"Too many nested Curly Brackets for an Unnamed Array Variable.");
    EXPECT_TRUE(deeper.empty());

    QorVariableArray hostile;
    // Very deep nesting, a million unclosed braces and an unterminated million-character quote all
    // end in an error with nothing added.
    EXPECT_NE(hostile.parseVariables(ucstringlist{nestedArrays(160000)}, true, false, true), L"");
    EXPECT_NE(hostile.parseVariables(ucstringlist{L"A=" + std::wstring(1000000, L'{')}, true, false, true), L"");
    EXPECT_NE(hostile.parseVariables(ucstringlist{L"A=\"" + std::wstring(1000000, L'x')}, true, false, true), L"");
    EXPECT_TRUE(hostile.empty());
}

TEST_F(VariableTextTest, WritesOneLinePerVariable)
{
    QorVariableArray nested;
    nested.addIntegerVariable(L"a", 1);
    nested.addStringVariable(L"", L"t?\\");
    QorVariableArray array;
    array.addStringVariable(L"s", L"say \"hi\"?");
    array.addStringVariable(L"", L"c:\\dir\\");
    array.addListVariable(L"l", ucstringlist{L"one", L"two"});
    array.addIntegerVariable(L"i", -4);
    array.addFloatVariable(L"f", 3.0);
    array.addArrayVariable(L"n", nested);
    array.addArrayVariable(L"empty", QorVariableArray());
    array.addPointerVariable(L"p", nullptr);

    ucstringlist quoted{L"old line"};
    // Quoted mode replaces the destination's old lines. It wraps strings in double quotes and
    // escapes quotes, "?" and backslashes, and writes unnamed items without "name=". Lists are
    // joined with "<CR>", while numbers, "{}" for an empty array and "NULL" for a null pointer
    // stay unquoted. A float 3.0 is written as "3", and strings inside a nested array are quoted
    // too.
    array.copyVariablesToList(&quoted, true, false);
    EXPECT_EQ(quoted, (ucstringlist{L"s=\"say \\\"hi\\\"\\?\"", L"\"c:\\\\dir\\\\\"", L"l=\"one<CR>two\"", L"i=-4",
                                    L"f=3", L"n={a=1; \"t\\?\\\\\"}", L"empty={}", L"p=NULL"}));

    // Line breaks and a token-starting '<' are written as tokens beside the backslashes of the quotes.
    QorVariableArray tokens;
    tokens.addStringVariable(L"x", L"a\r\nb<CR>\"?<b");
    tokens.addListVariable(L"y", ucstringlist{L"one?", L"t<#\\"});
    ucstringlist tokenLines;
    tokens.copyVariablesToList(&tokenLines, true, false);
    // The CR LF pair becomes two numeric tokens, and "<" is rewritten only where it starts "<CR"
    // or "<#"; "<b" is left alone.
    EXPECT_EQ(tokenLines, (ucstringlist{L"x=\"a<#13><#10>b<#60>CR>\\\"\\?<b\"", L"y=\"one\\?<CR>t<#60>#\\\\\""}));

    ucstringlist plain;
    // With these flags nothing is quoted or escaped, and the list variable is left out entirely.
    array.copyVariablesToList(&plain, false, true);
    EXPECT_EQ(plain, (ucstringlist{L"s=say \"hi\"?", L"c:\\dir\\", L"i=-4", L"f=3", L"n={a=1; t?\\}", L"empty={}",
                                   L"p=NULL"}));

    ucstringlist untouched{L"kept"};
    // An empty array leaves the destination as it was, unlike the quoted write above, which
    // replaced "old line".
    QorVariableArray().copyVariablesToList(&untouched, true, false);
    EXPECT_EQ(untouched, ucstringlist{L"kept"});
    // A null destination is accepted.
    array.copyVariablesToList(nullptr, true, false);
}

// What the preference file does: write quoted, read back line by line with the duplicate check.
QorVariableArray roundTrip(const QorVariableArray& written)
{
    ucstringlist lines;
    written.copyVariablesToList(&lines, true, false);
    QorVariableArray read;
    // The first written line labels a failure.
    EXPECT_EQ(read.parseVariables(lines, true, false, true), L"") << lines.front();
    return read;
}

TEST_F(VariableTextTest, EveryStringReadsBackAsWritten)
{
    const ucstring values[] = {
        L"plain", L"x?y", L"??", L"ends in a backslash\\", L"\\\\server\\share\\", L"\\?", L"\\\"",
        L"say \"hi\"", L"it's", L"'quoted'", L"\"", L"a=b", L"{braces}", L"  spaced  ", L"", L"5", L"-1.5",
        L"semi;colon", L"comma,", L"tab\tinside", L"caf\u00e9 \U0001F600",
        L"two\rlines", L"line\nfeed", L"cr lf\r\n", L"\r", L"\n\n", L"text <CR> token", L"<#13> <#60> <#",
        L"a < b", L"<",
    };
    QorVariableArray written;
    // Each string, including quotes, backslashes, "?", token-like text, line breaks and a
    // character outside the BMP, must read back with the same kind and text. Line breaks are
    // written as numeric tokens, and that keeps these strings from reading back as lists the way
    // "<CR>" would.
    for (const ucstring& value : values) {
        QorVariable variable;
        // Names v0, v1 and so on come from the running size, so the duplicate check on reading
        // never fires.
        variable.setName(L"v" + std::to_wstring(written.size()));
        variable.setStringValue(value);  // as given, quotes included
        written.addVariable(variable);
    }
    const QorVariableArray read = roundTrip(written);
    EXPECT_EQ(describe(read), describe(written));
}

TEST_F(VariableTextTest, ListsAndNestedArraysReadBack)
{
    QorVariableArray inner;
    inner.addStringVariable(L"path", L"c:\\a?b\\");
    QorVariableArray written;
    written.addListVariable(L"lines", ucstringlist{L"one?", L"two\\", L"three <CR>"});
    written.addArrayVariable(L"nested", inner);
    QorVariableArray note;
    note.addStringVariable(L"note", L"x\r\ny");
    written.addArrayVariable(L"note", note);
    written.addIntegerVariable(L"count", 12);
    written.addFloatVariable(L"ratio", 0.25);
    EXPECT_EQ(describe(roundTrip(written)), describe(written));

    // Items of a nested array are joined by "; ", which is no delimiter: two items read back as one.
    QorVariableArray two;
    two.addIntegerVariable(L"a", 1);
    two.addIntegerVariable(L"b", 2);
    QorVariableArray pair;
    pair.addArrayVariable(L"n", two);
    // The blank before the closing brace is part of what reads back.
    EXPECT_EQ(describe(roundTrip(pair)), (std::vector<std::wstring>{L"n" + A + L"{a=1; b=2 }"}));
}

TEST_F(VariableTextTest, OldFilesStillRead)
{
    // Lines as earlier versions wrote them: only double quotes escaped.
    QorVariableArray read;
    // Backslashes not followed by a quote, "?" or another backslash are kept as they are, so
    // "C:\Temp\new" and "C:\r\n" stay literal.
    EXPECT_EQ(read.parseVariables(ucstringlist{L"Folder=\"C:\\Temp\\new\"", L"Say=\"a \\\"b\\\"\"", L"DebugMode=\"On\"",
                                               L"Lines=\"a<CR>b\"", L"Dir=\"C:\\r\\n\""},
                                  true, false, true),
              L"");
    EXPECT_EQ(describe(read), (std::vector<std::wstring>{L"Folder" + S + L"C:\\Temp\\new", L"Say" + S + L"a \"b\"",
                                                         L"DebugMode" + S + L"On", L"Lines" + L_ + L"a\rb",
                                                         L"Dir" + S + L"C:\\r\\n"}));
}

TEST_F(VariableTextTest, IsVarDelim)
{
    // True only for characters in the given set, so "," stops counting once the set is "?" alone.
    EXPECT_TRUE(QorVariableArray::isVarDelim(L'?', L"?,"));
    EXPECT_TRUE(QorVariableArray::isVarDelim(L',', L"?,"));
    EXPECT_FALSE(QorVariableArray::isVarDelim(L';', L"?,"));
    EXPECT_FALSE(QorVariableArray::isVarDelim(L',', L"?"));
}

}  // namespace
