/*
 * Drives envEvaluate against the simulated host in its three output forms: a variable, a string
 * and a list of lines. The fixture starts the host at API 57 and fetches the current environment
 * before each test. Argument checks answer fixed messages without reaching the host or touching
 * the code out-parameter. Host failures answer the error text with the code and leave the output
 * empty.
 */
#include <gtest/gtest.h>

#include "HostDriver.h"
#include "HostFixture.h"
#include "core/Plugin_Errors.h"
#include "core/Plugin_Evaluate.h"

namespace {

class EvaluateTest : public HostFixture {
protected:
    void SetUp() override {
        startHost(57);
        host::hostCurrentEnvironment(&environment);
    }

    fmx::ExprEnv environment;
};

TEST_F(EvaluateTest, ChecksItsArgumentsBeforeAskingTheHost) {
    int16_t code = 77;
    QorVariable variable;
    ucstring text;
    ucstringlist lines;
    // The variable form rejects an empty calculation before it checks for a null output, but the
    // string and list forms report the null output first, as the calls that follow show.
    EXPECT_EQ(envEvaluate(environment, L"", static_cast<QorVariable*>(nullptr), false, &code),
              L"You must specify a Calculation.");
    EXPECT_EQ(envEvaluate(environment, L"", &variable, false, &code), L"You must specify a Calculation.");
    EXPECT_EQ(envEvaluate(environment, L"1", static_cast<QorVariable*>(nullptr), false, &code),
              L"Output Variable is NULL.");
    EXPECT_EQ(envEvaluate(environment, L"", static_cast<ucstring*>(nullptr), false, &code), L"Output String is NULL.");
    EXPECT_EQ(envEvaluate(environment, L"", &text, false, &code), L"You must specify a Calculation.");
    EXPECT_EQ(envEvaluate(environment, L"", static_cast<ucstringlist*>(nullptr), false, &code),
              L"Output List is NULL.");
    EXPECT_EQ(envEvaluate(environment, L"", &lines, false, &code), L"You must specify a Calculation.");
    // The code keeps its sentinel 77 because no rejected call got as far as the host.
    EXPECT_EQ(code, 77);
    // The host logs every evaluation it receives, so an empty log shows all the checks answered
    // before any request was sent.
    EXPECT_TRUE(host::HostModel::instance().evaluations().empty());
}

TEST_F(EvaluateTest, ResultsInEachForm) {
    int16_t code = 77;
    QorVariable variable;
    // The stale name shows that a successful evaluation also clears the variable's name.
    variable.setName(L"stale");
    // The expression includes a character outside the basic plane, which must come back as the
    // same single character.
    EXPECT_EQ(envEvaluate(environment, L"\"a\" & \"\U0001F600\"", &variable, false, &code), L"");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(variable.name(), L"");
    EXPECT_EQ(variable.type(), QorVariableTypeString);
    EXPECT_EQ(variable.stringValue(), L"a\U0001F600");

    EXPECT_EQ(envEvaluate(environment, L"1 + 2", &variable), L"");
    EXPECT_EQ(variable.type(), QorVariableTypeFloat);
    EXPECT_DOUBLE_EQ(variable.floatValue(), 3.0);

    ucstring text = L"stale";
    EXPECT_EQ(envEvaluate(environment, L"4 * 2", &text), L"");
    EXPECT_EQ(text, L"8");

    ucstringlist lines = {L"stale"};
    // Each item is trimmed of surrounding spaces, so " a " becomes "a" and "c " becomes "c", and
    // the stale entry is replaced rather than kept.
    EXPECT_EQ(envEvaluate(environment, L"List ( \" a \" ; \"b\" ; \"c \" )", &lines), L"");
    EXPECT_EQ(lines, (ucstringlist{L"a", L"b", L"c"}));

    // Four evaluations were made above, and the first is logged with its expression in narrow
    // form.
    const auto evaluations = host::HostModel::instance().evaluations();
    ASSERT_EQ(evaluations.size(), 4u);
    EXPECT_EQ(evaluations.front().expression, "\"a\" & \"\U0001F600\"");
}

TEST_F(EvaluateTest, HostErrorsAreAnsweredWithTheirTextAndCode) {
    int16_t code = 0;
    QorVariable variable;
    // The unterminated expression must fail in the host with a nonzero code, and the variable is
    // left with no value.
    const ucstring error = envEvaluate(environment, L"(1 + ", &variable, true, &code);
    ASSERT_NE(code, 0);
    EXPECT_EQ(error, L"Error Evaluating; FileMaker Error: " + ucstringFromFMError(code));
    EXPECT_EQ(variable.type(), QorVariableTypeNone);

    ucstring text = L"stale";
    ucstringlist lines = {L"stale"};
    // The string and list forms answer the same message and are emptied rather than left holding
    // their stale contents.
    EXPECT_EQ(envEvaluate(environment, L"(1 + ", &text), error);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(envEvaluate(environment, L"(1 + ", &lines), error);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
