// The callback envelope: result conversion by kind, the error answers of functions and script
// steps, and the catch-alls that keep exceptions away from the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_Variables.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

ucstring textOf(const fmx::Data& data) { return ucstringFromFMXText(data.GetAsText()); }

// Wraps the text as host data in the system locale, like a parameter the host passes.
fmx::Data textParameter(const ucstring& text) {
    fmx::Text hostText;
    ucstringToFMXText(text, hostText);
    fmx::Data data;
    data.SetAsText(hostText, fmx::Locale(fmx::Locale::kType_System));
    return data;
}

QorDateTime dateTimeOf(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute, uint16_t second,
                       uint16_t millisecond) {
    QorDateTime value;
    value.encodeDateTime(QorDateTimeComponents{year, month, day, hour, minute, second, millisecond});
    return value;
}

// An empty string result leaves the host's output as it was prepared.
TEST(FunctionEnd, EmptyStringLeavesHostResultAsPrepared) {
    fmx::Data out = textParameter(L"prepared");
    QorVariable result;
    result.setStringValue(L"");
    functionEnd(result, out, fmx::DataVect());
    EXPECT_EQ(textOf(out), L"prepared");
}

TEST(FunctionEnd, NumbersKeepTheirValue) {
    struct Case {
        const char* name;
        QorVariable value;
        double expected;
    };
    QorVariable big, floatString, emptyFloatString, real;
    // The value 2^32 + 1 must survive both as a double and through AsLong64, so it is not cut to
    // 32 bits. An empty float string gives 0.
    big.setIntegerValue((int64_t{1} << 32) + 1);
    floatString.setFloatStringValue(L"12.5");
    emptyFloatString.setFloatStringValue(L"");
    real.setFloatValue(-3.25);
    const Case cases[] = {{"integer above 32 bits", big, 4294967297.0},
                          {"float string", floatString, 12.5},
                          {"empty float string", emptyFloatString, 0.0},
                          {"float", real, -3.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fmx::Data out;
        functionEnd(c.value, out, fmx::DataVect());
        EXPECT_EQ(out.GetNativeType(), fmx::Data::kDTNumber);
        EXPECT_DOUBLE_EQ(out.GetAsNumber().AsFloat(), c.expected);
    }
    fmx::Data out;
    functionEnd(big, out, fmx::DataVect());
    EXPECT_EQ(out.GetAsNumber().AsLong64(), (int64_t{1} << 32) + 1);
}

TEST(FunctionEnd, DatesAndTimes) {
    QorVariable date, time, stamp;
    // The date carries no time part. The milliseconds of the time and the timestamp come back as
    // microseconds: 250 ms gives 250000 and 5 ms gives 5000.
    date.setDateValue(dateTimeOf(2024, 2, 29, 13, 14, 15, 0));
    time.setTimeValue(dateTimeOf(2000, 1, 1, 12, 0, 0, 250));
    stamp.setTimestampValue(dateTimeOf(1999, 12, 31, 23, 59, 58, 5));

    fmx::Data out;
    functionEnd(date, out, fmx::DataVect());
    EXPECT_EQ(out.GetNativeType(), fmx::Data::kDTDate);
    EXPECT_EQ(out.GetAsDate().GetYear(), 2024);
    EXPECT_EQ(out.GetAsDate().GetMonth(), 2);
    EXPECT_EQ(out.GetAsDate().GetDay(), 29);
    EXPECT_FALSE(out.GetAsDate().HasTime());

    functionEnd(time, out, fmx::DataVect());
    EXPECT_EQ(out.GetNativeType(), fmx::Data::kDTTime);
    EXPECT_EQ(out.GetAsTime().GetHour(), 12);
    EXPECT_EQ(out.GetAsTime().GetMinute(), 0);
    EXPECT_EQ(out.GetAsTime().GetSec(), 0);
    EXPECT_EQ(out.GetAsTime().GetMicrosecond(), 250000);

    functionEnd(stamp, out, fmx::DataVect());
    EXPECT_EQ(out.GetNativeType(), fmx::Data::kDTTimeStamp);
    EXPECT_EQ(out.GetAsTimeStamp().GetYear(), 1999);
    EXPECT_EQ(out.GetAsTimeStamp().GetHour(), 23);
    EXPECT_EQ(out.GetAsTimeStamp().GetSec(), 58);
    EXPECT_EQ(out.GetAsTimeStamp().GetMicrosecond(), 5000);
}

TEST(FunctionEnd, ListsJoinWithCarriageReturns) {
    QorVariable list;
    list.setListValue({L"one", L"two", L"three"});
    fmx::Data out;
    functionEnd(list, out, fmx::DataVect());
    EXPECT_EQ(textOf(out), L"one\rtwo\rthree");
}

TEST(FunctionEnd, UnsetResultAnswersTheNoResultText) {
    QorVariable none;
    fmx::Data out;
    functionEnd(none, out, fmx::DataVect());
    EXPECT_EQ(textOf(out), L"ERROR: Plugin Function did not set a result.");
}

// Callbacks run inside a started plug-in, so that the session record and the stores exist.
class CallbackTest : public ::testing::Test {
protected:
    // The host model is reset and the plug-in started through the driver. Startup answers the API
    // version it was given, 57. The two text parameters are shared by all the tests in this
    // fixture.
    void SetUp() override {
        host::HostModel::instance().reset();
        driver.attach(&FMExternCallProc);
        ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
        params.PushBack(textParameter(L"first"));
        params.PushBack(textParameter(L"second"));
    }
    void TearDown() override {
        driver.shutdown();
        // The global call pointer leads into the driver, so it is cleared before the driver is
        // destroyed.
        gFMX_ExternCallPtr = nullptr;  // the driver's call structure goes with the test
    }

    host::HostDriver driver;
    fmx::ExprEnv environment;
    fmx::DataVect params;
    fmx::Data out;
};

// The names A, B and C are given to the parameters by position. Only two parameters exist, so C
// has none. Names are looked up without case, so "a" finds A.
TEST_F(CallbackTest, WorkerSeesNamedParametersAndSetsResult) {
    const auto answer = runFunctionCallback(
        __FILE__, "Echo", environment, params, out, {L"A", L"B", L"C"},
        [](PluginVariables* vars, QorVariableArray& p, QorVariable& result) {
            EXPECT_NE(vars, nullptr);
            EXPECT_EQ(p.size(), 2u);
            QorVariableArray::const_iterator a, b, c;
            EXPECT_TRUE(p.variableWithName(L"a", a));
            EXPECT_TRUE(p.variableWithName(L"B", b));
            EXPECT_FALSE(p.variableWithName(L"C", c));
            result.setStringValue(a->variableAsString(StringLineEndingTypeCR) + L"+" +
                                  b->variableAsString(StringLineEndingTypeCR));
            return ucstring();
        });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(textOf(out), L"first+second");
}

// A worker's error text becomes the result. For functions it is prefixed with "ERROR: " and the
// function name, and the answer is 0. For steps it follows the plug-in's name and the step name,
// and the answer is 1552.
TEST_F(CallbackTest, WorkerErrorsAreTheFunctionsAnswer) {
    const auto worker = [](PluginVariables*, QorVariableArray&, QorVariable&) { return ucstring(L"Bad input."); };
    EXPECT_EQ(runFunctionCallback(__FILE__, "DefineXMLMenu", environment, params, out, {}, worker), 0);
    EXPECT_EQ(textOf(out), L"ERROR: DefineXMLMenu: Bad input.");

    fmx::Data stepOut;
    EXPECT_EQ(runScriptStepCallback(__FILE__, "Version", environment, params, stepOut, {}, worker), 1552);
    EXPECT_EQ(textOf(stepOut), L"Mir Vel Version: Bad input.");
}

// A thrown exception never reaches the host. Each kind of callback answers its usual code, along
// with the fixed unhandled-exception text.
TEST_F(CallbackTest, ExceptionsAreCaughtWithTheirOwnAnswers) {
    const auto thrower = [](PluginVariables*, QorVariableArray&, QorVariable&) -> ucstring {
        throw std::runtime_error("boom");
    };
    EXPECT_EQ(runFunctionCallback(__FILE__, "Version", environment, params, out, {}, thrower), 0);
    EXPECT_EQ(textOf(out), L"ERROR: Plug-in Function caught an unhandled exception.");

    fmx::Data stepOut;
    EXPECT_EQ(runScriptStepCallback(__FILE__, "Version", environment, params, stepOut, {}, thrower), 1552);
    EXPECT_EQ(textOf(stepOut), L"Mir Vel: Plug-in Function caught an unhandled exception.");
}

TEST_F(CallbackTest, SuccessfulStepAnswersZero) {
    fmx::Data stepOut;
    const auto worker = [](PluginVariables*, QorVariableArray&, QorVariable& result) {
        result.setIntegerValue(7);
        return ucstring();
    };
    EXPECT_EQ(runScriptStepCallback(__FILE__, "Version", environment, params, stepOut, {}, worker), 0);
    EXPECT_EQ(stepOut.GetAsNumber().AsLong64(), 7);
}

// The session ids that have a record; the test holds no lock (nothing else runs meanwhile).
std::vector<uint64_t> recordedSessions() {
    QorVariable* entry = nullptr;
    EXPECT_EQ(getMutablePluginConfigVar(L"PluginVarsCache", &entry), L"");
    std::vector<uint64_t> sessions;
    for (const PluginVariables* record : *static_cast<PluginVariablesList*>(entry->pointerValue()))
        if (record != nullptr) sessions.push_back(record->sessionID());
    return sessions;
}

TEST_F(CallbackTest, CallbacksThatDoNotAskForTheRecordStillHaveItFetched) {
    struct Case {
        PluginPrologueAsks asks;
        uint64_t session;
        bool record;
        size_t parameters;
    };
    for (const Case& c : {Case{PluginPrologueAsks::RecordAndParameters, 31, true, 2},
                          Case{PluginPrologueAsks::ParametersOnly, 32, false, 2},
                          Case{PluginPrologueAsks::Nothing, 33, false, 0}}) {
        // The session id is set in the host model and the current environment fetched, so the
        // callback runs in that session. A session's record is made whether or not the worker asks
        // for it, but it is passed only with RecordAndParameters, and Nothing also passes no
        // parameters.
        host::HostModel::instance().setCurrentSession(c.session);
        fmx::ExprEnv session;
        host::hostCurrentEnvironment(&session);
        bool ran = false;
        const auto worker = [&](PluginVariables* vars, QorVariableArray& p, QorVariable& result) {
            ran = true;
            EXPECT_EQ(vars != nullptr, c.record) << c.session;
            EXPECT_EQ(p.size(), c.parameters) << c.session;
            result.setStringValue(L"done");
            return ucstring();
        };
        fmx::Data result;
        EXPECT_EQ(runFunctionCallback(__FILE__, "Echo", session, params, result, {L"A"}, worker, c.asks), 0);
        EXPECT_TRUE(ran);
        EXPECT_EQ(textOf(result), L"done");
        const auto sessions = recordedSessions();
        EXPECT_NE(std::find(sessions.begin(), sessions.end(), c.session), sessions.end())
            << "the record of session " << c.session << " is made all the same";
    }
}

// Without startup the prologue fails and the worker never runs. The answers still keep their
// codes, and the texts begin with the usual error prefixes, which rfind at position 0 checks.
TEST(CallbackWithoutStartup, PrologueFailureStillAnswersZeroForFunctionsAnd1552ForSteps) {
    host::HostModel::instance().reset();
    fmx::ExprEnv environment;
    fmx::DataVect params;
    bool ran = false;
    const auto worker = [&ran](PluginVariables*, QorVariableArray&, QorVariable&) {
        ran = true;
        return ucstring();
    };
    fmx::Data out;
    EXPECT_EQ(runFunctionCallback(__FILE__, "Version", environment, params, out, {}, worker), 0);
    EXPECT_EQ(textOf(out).rfind(L"ERROR: Version: ", 0), 0u) << std::string(textOf(out).begin(), textOf(out).end());
    fmx::Data stepOut;
    EXPECT_EQ(runScriptStepCallback(__FILE__, "Version", environment, params, stepOut, {}, worker), 1552);
    EXPECT_EQ(textOf(stepOut).rfind(L"Mir Vel Version: ", 0), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
