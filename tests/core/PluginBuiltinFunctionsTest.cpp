/*
 * Tests the plug-in's built-in functions by calling their callbacks directly, against a host
 * started at API version 57 with an environment taken from the host model. The fixture packs the
 * parameters into a DataVect, checks the error code the callback returns and hands back the result
 * data. The cases cover the version text and its auto-update number, the mouse-button constants
 * chosen by function id, and the session records made for callers that do not ask for them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HostDriver.h"
#include "HostFixture.h"
#include "HostValues.h"
#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Variables.h"
#include "core/Plugin_HostText.h"

namespace {

// The full version text that Version answers unless an auto-update option or a ticked step flag
// asks for the number instead.
const wchar_t* const kVersionText = L"Mir Vel v.2.0.0 (Qor Core v.5.5.2.6)";

class BuiltinsTest : public HostFixture {
protected:
    // startHost(57) creates the plug-in store and binds the newer host functions. The environment
    // comes from the host model, so it carries the model's current session.
    void SetUp() override {
        startHost(57);
        host::hostCurrentEnvironment(&environment);
    }

    // Each callback gets the function id, the environment, the parameters and the result.
    // expectedAnswer is the error code the callback must return, 0 by default.
    fmx::Data call(fmx::ExtPluginType callback, const std::vector<fmx::Data>& parameters, int16_t functionID = 0,
                   fmx::errcode expectedAnswer = 0) {
        fmx::DataVect vector;
        for (const auto& parameter : parameters) vector.PushBack(parameter);
        fmx::Data result;
        EXPECT_EQ(callback(functionID, environment, vector, result), expectedAnswer);
        return result;
    }

    ucstring textOf(const fmx::Data& result) { return ucstringFromFMXText(result.GetAsText()); }

    fmx::ExprEnv environment;
};

TEST_F(BuiltinsTest, VersionAnswersTheVersionTextForOtherOptions) {
    EXPECT_EQ(textOf(call(VersionFunctionCallback, {})), kVersionText);
    // Empty, blank, unknown and upper-case option words all fall back to the version text.
    for (const wchar_t* option : {L"", L"   ", L"anything", L"VERSION"}) {
        EXPECT_EQ(textOf(call(VersionFunctionCallback, {testhost::textData(option)})), kVersionText) << option;
    }
}

TEST_F(BuiltinsTest, AutoUpdateOptionAndFunctionAnswerTheNumberText) {
    // The option matches regardless of case, surrounding spaces and the inner space. The result is
    // text, not a number, so its leading zeros are kept.
    for (const wchar_t* option : {L"auto update", L" AutoUpdate ", L"AUTO UPDATE", L"autoupdate"}) {
        const fmx::Data result = call(VersionFunctionCallback, {testhost::textData(option)});
        EXPECT_EQ(result.GetNativeType(), fmx::Data::kDTText) << option;
        EXPECT_EQ(textOf(result), L"02000000") << option;
    }
    EXPECT_EQ(textOf(call(VersionAutoUpdateFunctionCallback, {})), L"02000000");
    EXPECT_EQ(pluginAutoUpdateNumber(), "02000000");
}

TEST_F(BuiltinsTest, MouseButtonConstantsByFunctionId) {
    // Shutting the store down first shows that the constant callback works without it.
    pluginConfigShutdown();  // no store, no lock and no session records are needed
    // Function ids 1020 to 1022 answer the numbers 1 to 3. Id 1023 sets no result, so the data
    // holds the placeholder message.
    for (const auto& [id, number] : {std::pair{1020, 1}, std::pair{1021, 2}, std::pair{1022, 3}}) {
        const fmx::Data result = call(PluginConstantCallback, {}, static_cast<int16_t>(id));
        EXPECT_EQ(result.GetNativeType(), fmx::Data::kDTNumber);
        EXPECT_EQ(result.GetAsNumber().AsLong(), number);
    }
    EXPECT_EQ(textOf(call(PluginConstantCallback, {}, 1023)), L"ERROR: Plugin Function did not set a result.");
}

// Configure and VersionAutoUpdate do not ask the prologue for the caller's session record, which is
// made all the same.
TEST_F(BuiltinsTest, ConfigureAndAutoUpdateRunWithTheRecordMadeButNotAskedFor) {
    QorVariable* entry = nullptr;
    // The session records sit in the plug-in store as a pointer value under PluginVarsCache.
    // Entries may be null, and hasRecord skips them.
    ASSERT_EQ(getMutablePluginConfigVar(L"PluginVarsCache", &entry), L"");
    const auto& records = *static_cast<PluginVariablesList*>(entry->pointerValue());
    const auto hasRecord = [&records](uint64_t session) {
        return std::any_of(records.begin(), records.end(),
                           [session](const PluginVariables* r) { return r != nullptr && r->sessionID() == session; });
    };
    // Each call runs under a new session id, so a record found afterwards can only have been made
    // by that call.
    host::HostModel::instance().setCurrentSession(21);
    host::hostCurrentEnvironment(&environment);
    EXPECT_EQ(textOf(call(ConfigureFunctionCallback, {testhost::textData(L"Get"), testhost::textData(L"Missing"),
                                                      testhost::textData(L"fallback")})),
              L"fallback");
    EXPECT_TRUE(hasRecord(21));
    host::HostModel::instance().setCurrentSession(22);
    host::hostCurrentEnvironment(&environment);
    EXPECT_EQ(textOf(call(VersionAutoUpdateFunctionCallback, {testhost::textData(L"ignored")})), L"02000000");
    EXPECT_TRUE(hasRecord(22));
}

TEST_F(BuiltinsTest, VersionStepAnswersTheNumberWhenTicked) {
    // A number 1 in the first parameter selects the auto-update number, while 0 or no parameter at
    // all gives the version text.
    EXPECT_EQ(textOf(call(VersionScriptStepCallback, {testhost::numberData(1)})), L"02000000");
    EXPECT_EQ(textOf(call(VersionScriptStepCallback, {testhost::numberData(0)})), kVersionText);
    EXPECT_EQ(textOf(call(VersionScriptStepCallback, {})), kVersionText);
}

}  // namespace
