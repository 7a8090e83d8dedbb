/*
 * Tests StringRegEx, which compiles a wide-string expression under a chosen syntax with
 * setExpression() and then tests texts with match(). It keeps the sub-matches of the last
 * successful match in results() and the reason for the last failure in errorString(). The tests
 * fix the rules that hold between calls: an empty expression is refused and changes nothing, a
 * failed compile keeps the earlier compiled expression in use, match() needs the whole text to
 * match, and a failed match leaves the earlier results.
 */
#include "values/StringRegEx.h"

#include <gtest/gtest.h>

namespace {

TEST(StringRegExTest, NewObjectIsEmpty)
{
    StringRegEx regEx;
    EXPECT_TRUE(regEx.expressionString().empty());
    EXPECT_TRUE(regEx.results().empty());
    EXPECT_TRUE(regEx.errorString().empty());
    EXPECT_EQ(regEx.syntax(), StringRegExSyntaxPerl);
}

TEST(StringRegExTest, EmptyExpressionIsRefusedAndKeepsThePrevious)
{
    StringRegEx regEx;
    ASSERT_TRUE(regEx.setExpression(L"a+"));
    EXPECT_FALSE(regEx.setExpression(L""));
    EXPECT_EQ(regEx.errorString(), "The Regular Expression cannot be empty.");
    EXPECT_EQ(regEx.expressionString(), L"a+");
    // The earlier expression still matches after the refusal.
    EXPECT_TRUE(regEx.match(L"aaa"));
}

TEST(StringRegExTest, CompileErrorOnNewObjectLeavesNoExpression)
{
    StringRegEx regEx;
    EXPECT_FALSE(regEx.setExpression(L"(abc"));
    const std::string prefix = "Could not compile regular expression: ";
    ASSERT_GT(regEx.errorString().size(), prefix.size());
    EXPECT_EQ(regEx.errorString().substr(0, prefix.size()), prefix);
    EXPECT_FALSE(regEx.match(L"abc"));
    // The match failure replaces the compile error with its own message.
    EXPECT_EQ(regEx.errorString(), "You must specify a Regular Expression first.");
}

TEST(StringRegExTest, FailedCompileKeepsTheEarlierExpressionInForce)
{
    StringRegEx regEx;
    ASSERT_TRUE(regEx.setExpression(L"x.z"));
    EXPECT_FALSE(regEx.setExpression(L"[", StringRegExSyntaxExtended));
    // The failed compile still records the new text and syntax, while "x.z" goes on doing the
    // matching; the successful match then clears the compile error.
    EXPECT_EQ(regEx.expressionString(), L"[");
    EXPECT_EQ(regEx.syntax(), StringRegExSyntaxExtended);
    EXPECT_TRUE(regEx.match(L"xyz"));
    EXPECT_TRUE(regEx.errorString().empty());
}

TEST(StringRegExTest, MatchesWholeTextsOnly)
{
    struct Case {
        const wchar_t* expression;
        bool caseInsensitive;
        const wchar_t* text;
        bool matches;
    } cases[] = {
        {L"abc", false, L"abc", true},
        {L"abc", false, L"xabcx", false},
        {L"abc", false, L"ABC", false},
        {L"abc", true, L"ABC", true},
        {L"^.*\\.TXT$", false, L"NOTES.TXT", true},
        {L"^.*\\.TXT$", false, L"NOTES_TXT", false},
        {L"\u00e9t\u00e9", false, L"\u00e9t\u00e9", true},
        {L"a.b", false, L"a\U0001F600b", true},  // a character above U+FFFF is one character
    };
    for (const Case& c : cases) {
        StringRegEx regEx;
        ASSERT_TRUE(regEx.setExpression(c.expression, StringRegExSyntaxPerl, c.caseInsensitive)) << regEx.errorString();
        EXPECT_EQ(regEx.match(c.text), c.matches) << c.expression << L" on " << c.text;
        // A non-match leaves this fixed message in errorString, and a match empties it.
        EXPECT_EQ(regEx.errorString(), c.matches ? "" : "Could not Match string to Regular Expression.");
    }
}

TEST(StringRegExTest, ResultsHoldEverySubMatch)
{
    StringRegEx regEx;
    ASSERT_TRUE(regEx.setExpression(L"(a)(b)?"));
    ASSERT_TRUE(regEx.match(L"a"));
    // The whole match comes first, then one entry per group; the unmatched optional group gives an
    // empty string, so there are three entries.
    EXPECT_EQ(regEx.results(), (ucstringlist{L"a", L"a", L""}));
    EXPECT_EQ(regEx.matchString(), L"a");

    // A failed match keeps the earlier results.
    EXPECT_FALSE(regEx.match(L"c"));
    EXPECT_EQ(regEx.results(), (ucstringlist{L"a", L"a", L""}));
    ASSERT_TRUE(regEx.match(L"ab"));
    EXPECT_EQ(regEx.results(), (ucstringlist{L"ab", L"a", L"b"}));
}

TEST(StringRegExTest, EmptyMatchTextIsRefused)
{
    StringRegEx regEx;
    ASSERT_TRUE(regEx.setExpression(L".*"));
    // Refused even though ".*" would match an empty text.
    EXPECT_FALSE(regEx.match(L""));
    EXPECT_EQ(regEx.errorString(), "The Match string is empty.");
}

TEST(StringRegExTest, SyntaxesFollowTheirOwnRules)
{
    struct Case {
        StringRegExSyntax syntax;
        const wchar_t* expression;
        const wchar_t* text;
        bool matches;
    } cases[] = {
        {StringRegExSyntaxPerl, L"\\d+", L"123", true},
        {StringRegExSyntaxExtended, L"a{2}", L"aa", true},
        {StringRegExSyntaxBasic, L"a\\{2\\}", L"aa", true},
        {StringRegExSyntaxBasic, L"a{2}", L"a{2}", true},  // braces are literal unless escaped
        {StringRegExSyntaxGrep, L"ab*", L"abbb", true},
        {StringRegExSyntaxEgrep, L"a|b", L"b", true},
        {StringRegExSyntaxAwk, L"a+", L"aaa", true},
        {StringRegExSyntaxEmacs, L"a\\(b\\)", L"ab", true},
        {static_cast<StringRegExSyntax>(42), L"\\w+", L"word", true},  // an unknown value acts as perl
    };
    for (const Case& c : cases) {
        StringRegEx regEx;
        ASSERT_TRUE(regEx.setExpression(c.expression, c.syntax)) << c.expression << " " << regEx.errorString();
        EXPECT_EQ(regEx.match(c.text), c.matches) << c.expression;
    }
}

}  // namespace

TEST(StringRegExTest, AMatchBeyondBoostsComplexityLimitAnswersBoostsReason)
{
    StringRegEx regex;
    ASSERT_TRUE(regex.setExpression(L"a?\?(?0)?\?"));
    EXPECT_FALSE(regex.match(L"a"));
    // The test expects this match to pass the engine's complexity limit, with matchGaveUp() set
    // and errorString carrying the engine's own reason instead of a generic one.
    EXPECT_TRUE(regex.matchGaveUp());
    EXPECT_NE(regex.errorString().find("Could not Match Regular Expression: "), std::string::npos);
    EXPECT_EQ(regex.errorString().find("Unknown Error"), std::string::npos) << regex.errorString();
    EXPECT_NE(regex.errorString().find("complexity"), std::string::npos) << regex.errorString();
}
