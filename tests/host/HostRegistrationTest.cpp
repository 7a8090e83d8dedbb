/*
 * Tests how the host registers external functions and calls them from calculations. It covers
 * argument counts checked against the registered bounds, the codes answered for duplicates, bad
 * entries and refusals set on the model, and registrations changed by a callback while it runs.
 * Registrations use the plug-in id "Test" unless a call gives another, and eval works in an
 * environment the host has not filled.
 */
#include "HostTestSupport.h"
#include "fmx/FMXInterface.h"

using namespace hosttest;

namespace {

class HostRegistration : public FreshHost {};

const fmx::QuadChar kId("Test");

fmx::errcode answerSeven(int16_t, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result) {
    result = numberData(7);
    return 0;
}

// Removes every registration of its plug-in while it runs, then registers itself again.
fmx::errcode unregisterAll(int16_t id, const fmx::ExprEnv&, const fmx::DataVect&, fmx::Data& result) {
    // Ids 1 to 3 are removed, including the one running now, before the function registers under
    // its own id as "Again". The result is that registration's code.
    for (int16_t other = 1; other <= 3; ++other) fmx::ExprEnv::UnRegisterExternalFunction(kId, other);
    const fmx::errcode code = fmx::ExprEnv::RegisterExternalFunction(kId, id, text("Again"), text("Again"), 0, 0, 0,
                                                                      unregisterAll);
    result = numberData(code);
    return 0;
}

fmx::errcode reg(int16_t id, const std::string& name, int16_t minArgs, int16_t maxArgs, fmx::ExtPluginType callback) {
    return fmx::ExprEnv::RegisterExternalFunction(kId, id, text(name), text(name + "()"), minArgs, maxArgs, 0, callback);
}

std::string eval(const std::string& calculation) {
    fmx::ExprEnv env;
    fmx::Data result;
    const fmx::errcode code = env.Evaluate(text(calculation), result);
    return code ? "! error " + std::to_string(code) : utf8(result.GetAsText());
}

TEST_F(HostRegistration, RegisteredFunctionsAreCalledWithTheirArgumentCounts) {
    ASSERT_EQ(reg(1, "Seven", 0, 2, answerSeven), 0);
    // Bounds 0 to 2 let the bare name run with no arguments, but three arguments answer 1202.
    EXPECT_EQ(eval("seven"), "7");
    EXPECT_EQ(eval("Seven ( 1 ; 2 )"), "7");
    EXPECT_EQ(eval("Seven ( 1 ; 2 ; 3 )"), "! error 1202");
    ASSERT_EQ(reg(2, "AtLeastOne", 1, -1, answerSeven), 0);
    // A maximum of -1 leaves no upper bound, while zero arguments against a minimum of 1 answer
    // 1201.
    EXPECT_EQ(eval("AtLeastOne"), "! error 1201");
    EXPECT_EQ(eval("AtLeastOne ( 1 ; 2 ; 3 ; 4 )"), "7");
}

TEST_F(HostRegistration, HostAnswersForDuplicatesBadEntriesAndRefusals) {
    ASSERT_EQ(reg(1, "Seven", 0, 0, answerSeven), 0);
    // The same plug-in and function id is a duplicate (1210) even under another name, while the
    // same id under "Else" is accepted.
    EXPECT_EQ(reg(1, "Other", 0, 0, answerSeven), 1210);
    EXPECT_EQ(fmx::ExprEnv::RegisterExternalFunction(fmx::QuadChar("Else"), 1, text("Else"), text("Else"), 0, 0, 0,
                                                     answerSeven),
              0);
    // An empty name, a null callback, or a minimum above the maximum each answer 960.
    EXPECT_EQ(reg(2, "", 0, 0, answerSeven), 960);
    EXPECT_EQ(reg(2, "NoCallback", 0, 0, nullptr), 960);
    EXPECT_EQ(reg(2, "Backwards", 2, 1, answerSeven), 960);
    model().refuseRegistration(host::RegistrationKind::Function, 3, 1200);
    EXPECT_EQ(reg(3, "Refused", 0, 0, answerSeven), 1200);
    // Unregistering an id that was never registered still answers 0.
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(kId, 99), 0);
    EXPECT_EQ(fmx::ExprEnv::UnRegisterExternalFunction(kId, 1), 0);
    ASSERT_EQ(model().registrations().size(), 1u);
    EXPECT_EQ(model().registrations()[0].pluginId, "Else");
}

TEST_F(HostRegistration, ACallbackMayUnregisterAndRegisterWhileItRuns) {
    ASSERT_EQ(reg(1, "Reset", 0, 0, unregisterAll), 0);
    ASSERT_EQ(reg(2, "Seven", 0, 0, answerSeven), 0);
    // Reset removes Seven in the middle of the calculation, so the calculation as a whole answers
    // 102. Afterwards only "Again" is left, and each call answers the 0 of its own
    // re-registration.
    EXPECT_EQ(eval("Reset & \",\" & Seven"), "! error 102");
    EXPECT_EQ(eval("Again & \",\" & Again"), "0,0");
    ASSERT_EQ(model().registrations().size(), 1u);
    EXPECT_EQ(model().registrations()[0].name, "Again");
}

}  // namespace
