/*
 * Tests the forwarders that reach newer host functions. A forwarder is bound only when the
 * recorded host API version reaches its group, and a function the host withholds stays unbound one
 * by one. An unbound forwarder answers a fallback instead of calling the host. callAll calls every
 * forwarder once against a session and database set up by startAt and records which ones answered
 * as bound. expectGroups then compares those answers group by group with what each version should
 * bind.
 */
#include <gtest/gtest.h>

#include "HostDriver.h"
#include "HostFixture.h"
#include "HostValues.h"
#include "core/Plugin_Extensions.h"
#include "core/Plugin_HostText.h"

namespace {

// A null callback is enough for the function registration, since only whether the call is
// forwarded is checked.
fmx::ExtPluginType const kNoCallback = nullptr;

// Does nothing and reports success; script-step registration just needs a callback of the right
// type to pass.
fmx::errcode stepCallback(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data&) { return 0; }

// Calls every forwarder once and tells which answered as bound.
struct ForwarderAnswers {
    bool constructor4, addBegin, addAppend, addFinish, fontID, fontInfo;  // FileMaker 14
    bool registerEx, sessionID, fileID;                                   // FileMaker 15
    bool getBytesEx, registerStep, unregisterStep;                        // FileMaker 16
};

class ExtensionsTest : public HostFixture {
protected:
    // Each answer counts as bound only when the call reached the host. Most are compared with
    // kFMXExtensionUnbound. The font, session and file calls are instead compared with the values
    // the host model gives, because their fallbacks are ordinary-looking values.
    ForwarderAnswers callAll() {
        fmx::ErrorRecord err;
        ForwarderAnswers answers{};
        const fmx::QuadChar plugin("Test");

        // The constructor writes context, and AddBegin writes it again; the append and finish
        // calls then pass back the value AddBegin wrote.
        uint32_t context = 0;
        fmx::BinaryData* streamed = FM_BinaryData_Constructor4(testhost::text(L"a.txt"), &context, err);
        answers.constructor4 = streamed != nullptr;
        fmx::BinaryData binary;
        answers.addBegin = FM_BinaryData_AddBegin(&binary, fmx::QuadChar("FILE"), &context, err) != kFMXExtensionUnbound;
        answers.addAppend = FM_BinaryData_AddAppend(&binary, context, 1, "x", err) != kFMXExtensionUnbound;
        answers.addFinish = FM_BinaryData_AddFinish(&binary, context, err) != kFMXExtensionUnbound;
        // The streamed object is owned here and deleted whatever the calls answered; deleting a
        // null pointer does nothing in C++.
        delete streamed;

        fmx::ExprEnv environment;
        host::hostCurrentEnvironment(&environment);
        // The font is added first so that a bound lookup by name can be matched against the id the
        // host gave it.
        const uint16_t font = host::HostModel::instance().addFont("Test-Font");
        fmx::Data data;
        answers.fontID = FM_Data_GetPostscriptFontID(&data, testhost::text(L"Test-Font"), environment, err) == font;
        fmx::Text fontName;
        answers.fontInfo = FM_Data_GetPostscriptFontInfo(&data, font, fontName, environment, err);

        answers.registerEx = FM_ExprEnv_RegisterExternalFunctionEx(plugin, 1, testhost::text(L"F"), testhost::text(L"F"),
                                                                   testhost::text(L""), 0, 0, 0, kNoCallback,
                                                                   err) != kFMXExtensionUnbound;
        // Session 7 is the one startAt makes current, so only a forwarded call can answer it; the
        // unbound fallback answers 0, as the next test shows.
        answers.sessionID = FM_ExprEnv_SessionID(&environment, err) == 7;
        answers.fileID = FM_ExprEnv_FileID(&environment, err) != 0;

        char bytes[8] = {};
        // Counted as bound when the call answers nonzero for three units copied from the font
        // name.
        answers.getBytesEx = FM_Text_GetBytesEx(&fontName, bytes, sizeof bytes, 0, 3, 1, err) != 0;
        answers.registerStep = FM_ExprEnv_RegisterScriptStep(plugin, 5, testhost::text(L"S"), testhost::text(L"<PluginStep/>"),
                                                             testhost::text(L"S|d"), 0, stepCallback,
                                                             err) != kFMXExtensionUnbound;
        answers.unregisterStep = FM_ExprEnv_UnRegisterScriptStep(plugin, 5, err) != kFMXExtensionUnbound;
        return answers;
    }

    // Records the version, makes session 7 current and opens a database named Main, so the session
    // and file queries have values to answer.
    void startAt(int16_t apiVersion) {
        startHost(apiVersion);
        host::HostModel::instance().setCurrentSession(7);
        host::HostModel::instance().openDatabase("Main", {});
    }
};

// Every flag gets its own comparison with its group's expected state, so a forwarder bound in the
// wrong group fails on its own line.
void expectGroups(const ForwarderAnswers& a, bool fm14, bool fm15, bool fm16) {
    EXPECT_EQ(a.constructor4, fm14);
    EXPECT_EQ(a.addBegin, fm14);
    EXPECT_EQ(a.addAppend, fm14);
    EXPECT_EQ(a.addFinish, fm14);
    EXPECT_EQ(a.fontID, fm14);
    EXPECT_EQ(a.fontInfo, fm14);
    EXPECT_EQ(a.registerEx, fm15);
    EXPECT_EQ(a.sessionID, fm15);
    EXPECT_EQ(a.fileID, fm15);
    EXPECT_EQ(a.getBytesEx, fm16);
    EXPECT_EQ(a.registerStep, fm16);
    EXPECT_EQ(a.unregisterStep, fm16);
}

TEST_F(ExtensionsTest, UnboundForwardersAnswerTheirFallbacks) {
    startAt(57);
    // Unloading after the start leaves every forwarder unbound, even though API 57 would bind all
    // three groups.
    unloadFMXAPIExtensions();
    fmx::ErrorRecord err;
    uint32_t context = 0;
    EXPECT_EQ(FM_BinaryData_Constructor4(testhost::text(L"a"), &context, err), nullptr);
    // 1223 is the code the error table describes as a function not yet implemented.
    EXPECT_EQ(FM_BinaryData_AddBegin(nullptr, fmx::QuadChar("FILE"), &context, err), 1223);
    fmx::ExprEnv environment;
    EXPECT_EQ(FM_ExprEnv_SessionID(&environment, err), 0u);
    EXPECT_EQ(FM_ExprEnv_UnRegisterScriptStep(fmx::QuadChar("Test"), 1, err), 1223);
    expectGroups(callAll(), false, false, false);
}

TEST_F(ExtensionsTest, EachHostVersionBindsItsGroups) {
    struct Case {
        int16_t api;
        bool fm14, fm15, fm16;
    };
    // API 54 and below bind nothing, 55 adds the first group, 56 the second and 57 the third.
    for (const Case c : {Case{51, false, false, false}, Case{52, false, false, false}, Case{54, false, false, false},
                         Case{55, true, false, false}, Case{56, true, true, false}, Case{57, true, true, true}}) {
        SCOPED_TRACE(c.api);
        startAt(c.api);
        expectGroups(callAll(), c.fm14, c.fm15, c.fm16);
        // Shutting the configuration down clears the recorded version before the next case records
        // its own.
        pluginConfigShutdown();
    }
}

TEST_F(ExtensionsTest, WithheldFunctionsStayUnbound) {
    // The host is reset and set up by hand instead of through startAt, so the withheld marks are
    // in place before loadFMXAPIExtensions binds the forwarders.
    host::HostModel::instance().reset();
    host::HostModel::instance().setWithheld(host::NewerFunction::ExprEnvSessionID, true);
    host::HostModel::instance().setWithheld(host::NewerFunction::ExprEnvRegisterScriptStep, true);
    pluginConfigInit(57, 0, L"Pro 16.0.1");
    host::HostModel::instance().setCurrentSession(7);
    host::HostModel::instance().openDatabase("Main", {});
    loadFMXAPIExtensions();

    const ForwarderAnswers answers = callAll();
    EXPECT_FALSE(answers.sessionID);
    EXPECT_FALSE(answers.registerStep);
    // Functions in the same groups that were not withheld still bind, so withholding acts per
    // function, not per group.
    EXPECT_TRUE(answers.fileID);
    EXPECT_TRUE(answers.unregisterStep);
    EXPECT_TRUE(answers.addBegin);
}

}  // namespace
