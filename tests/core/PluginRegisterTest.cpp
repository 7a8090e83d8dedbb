/*
 * Tests how the core registers its functions and script steps with the simulated host and removes
 * them again. Rows come from coreFunctionRows and coreScriptStepRows, and registered filters the
 * host's log down to those rows so that other subsystems' entries are ignored. The AddHelp
 * preference decides whether a prototype carries a help comment, and the API version decides
 * whether description text is sent. Registration stops at the first error the host answers.
 * TearDown unregisters both kinds before the host fixture closes, and the last two tests call the
 * prototype and step-definition builders directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostFixture.h"
#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_RegistrationRows.h"
#include "core/Plugin_StepDefinition.h"

namespace {

using host::Registration;
using host::RegistrationKind;

// The core's own rows; the rows of other subsystems are checked by their own tests.
bool isCoreRow(RegistrationKind kind, int id) {
    // Function ids are looked up among the function rows, and any other kind among the script-step
    // rows; an id found in neither is not a core row.
    if (kind == RegistrationKind::Function) {
        for (const auto& row : coreFunctionRows()) if (row.id == id) return true;
        return false;
    }
    for (const auto& row : coreScriptStepRows()) if (row.id == id) return true;
    return false;
}

// The host's order is kept, so tests can check the order of registration.
std::vector<Registration> registered(RegistrationKind kind) {
    std::vector<Registration> found;
    for (const auto& entry : host::HostModel::instance().registrations()) {
        if (entry.kind == kind && isCoreRow(kind, entry.id)) found.push_back(entry);
    }
    return found;
}

std::vector<std::string> namesOf(const std::vector<Registration>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

// The expected order of the core functions: the three mouse-button functions first, then
// Configure, Version and VersionAutoUpdate.
const std::vector<std::string> kCoreFunctions = {"MirVel_LeftMouseButton", "MirVel_RightMouseButton",
                                                 "MirVel_ThirdMouseButton", "MirVel_Configure",
                                                 "MirVel_Version", "MirVel_VersionAutoUpdate"};

class RegisterTest : public HostFixture {
protected:
    // Both kinds are unregistered before the host fixture tears down, so no registration carries
    // over to the next test.
    void TearDown() override {
        pluginUnregisterScriptSteps();
        pluginUnregisterFunctions();
        HostFixture::TearDown();
    }

    // AddHelp is set before any registration call, because it shapes the prototypes that
    // registration sends.
    void startWithHelp(int16_t apiVersion, bool addHelp) {
        startHost(apiVersion);
        // prefs() answers null once the configuration is shut down, as a later test shows, so the
        // assertion stops the test before the call through it.
        ASSERT_NE(prefs(), nullptr);
        prefs()->setBooleanPref(L"AddHelp", addHelp);
    }
};

TEST_F(RegisterTest, FunctionsRegisterInOrderWithHelpAndDescriptions) {
    startWithHelp(57, true);
    EXPECT_EQ(pluginRegisterFunctions(), 0);

    const auto functions = registered(RegistrationKind::Function);
    EXPECT_EQ(namesOf(functions), kCoreFunctions);
    ASSERT_EQ(functions.size(), 6u);

    // The three mouse-button functions have no help and no description, so each prototype is the
    // bare name, none is extended, and each takes no arguments.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(functions[i].pluginId, "Qorv");
        EXPECT_EQ(functions[i].prototype, functions[i].name);
        EXPECT_EQ(functions[i].description, "");
        EXPECT_FALSE(functions[i].extended);
        EXPECT_EQ(functions[i].flags, 0x0001u);
        EXPECT_EQ(functions[i].minArgs, 0);
        EXPECT_EQ(functions[i].maxArgs, 0);
    }
    // Ids do not follow the listed order: 1020 comes first, 1022 third, then 1002 for Configure,
    // 100 for Version and 1003 for VersionAutoUpdate.
    EXPECT_EQ(functions[0].id, 1020);
    EXPECT_EQ(functions[2].id, 1022);

    const Registration& configure = functions[3];
    EXPECT_EQ(configure.id, 1002);
    EXPECT_EQ(configure.prototype,
              "MirVel_Configure {( Option {; PrefName {; PrefValue }} )}\r\n/* Allows you to configure the plug-in "
              "either with its configuration dialog or by directly setting preferences.\r\n"
              "    Calling this function with no parameters will show the configuration dialog.\r\n"
              "    Option = Specify the name of a tab in the configuration dialog to show it opened to that tab.\r\n"
              "             Specify \"Get\" with the PrefName parameter to get a preference value. [If not found, "
              "and PrefValue is defined, PrefValue will be returned.]\r\n"
              "             Specify \"Set\" with the PrefName and PrefValue parameters to set a preference value.\r\n"
              "    PrefName = The name of the preference to get or set.\r\n"
              "    PrefValue = The value of the preference to set. */");
    // Configure and Version accept any number of arguments, shown by maxArgs -1, while
    // VersionAutoUpdate takes none.
    EXPECT_EQ(configure.flags, 0xFF01u);
    EXPECT_EQ(configure.maxArgs, -1);

    const Registration& version = functions[4];
    EXPECT_EQ(version.id, 100);
    EXPECT_EQ(version.prototype, "MirVel_Version\r\n/* Returns the version of the plug-in. */");
    // The description is the row's text ending in a bar, followed by its one-line description, the
    // same join that pluginFunctionDescription makes below.
    EXPECT_EQ(version.description, "Version MirVel Mir Vel|Returns the version of the plug-in.");
    EXPECT_TRUE(version.extended);
    EXPECT_EQ(version.flags, 0xFF01u);
    EXPECT_EQ(version.maxArgs, -1);

    const Registration& autoUpdate = functions[5];
    EXPECT_EQ(autoUpdate.id, 1003);
    EXPECT_EQ(autoUpdate.prototype,
              "MirVel_VersionAutoUpdate\r\n/* Returns the version of the plug-in in number only format that can "
              "easily be used in auto updating plug-ins. */");
    EXPECT_EQ(autoUpdate.description,
              "Version Auto Update vau MirVel Mir Vel|Returns the version of the plug-in in number only format "
              "that can easily be used in auto updating plug-ins.");
    EXPECT_EQ(autoUpdate.maxArgs, 0);
}

TEST_F(RegisterTest, WithoutHelpPrototypesCarryNoComment) {
    startWithHelp(57, false);
    EXPECT_EQ(pluginRegisterFunctions(), 0);
    const auto functions = registered(RegistrationKind::Function);
    ASSERT_EQ(functions.size(), 6u);
    EXPECT_EQ(functions[3].prototype, "MirVel_Configure {( Option {; PrefName {; PrefValue }} )}");
    // Without help the prototype is the bare signature, but the description text is still sent.
    EXPECT_EQ(functions[4].prototype, "MirVel_Version");
    EXPECT_EQ(functions[5].prototype, "MirVel_VersionAutoUpdate");
    EXPECT_EQ(functions[4].description, "Version MirVel Mir Vel|Returns the version of the plug-in.");
}

TEST_F(RegisterTest, OlderHostsGetNoDescriptionText) {
    // A host at API 55 gets no description and no extended registration, while the help comment
    // still follows AddHelp.
    startWithHelp(55, true);
    EXPECT_EQ(pluginRegisterFunctions(), 0);
    const auto functions = registered(RegistrationKind::Function);
    ASSERT_EQ(functions.size(), 6u);
    for (const auto& entry : functions) {
        EXPECT_FALSE(entry.extended) << entry.name;
        EXPECT_EQ(entry.description, "") << entry.name;
    }
    EXPECT_EQ(functions[4].prototype, "MirVel_Version\r\n/* Returns the version of the plug-in. */");
}

TEST_F(RegisterTest, StopsAtTheFirstHostError) {
    startWithHelp(57, true);
    // Refusing the third function with 1210 makes registration answer that code and leaves only
    // the two before it registered; nothing after it is registered.
    host::HostModel::instance().refuseRegistration(RegistrationKind::Function, 1022, 1210);
    EXPECT_EQ(pluginRegisterFunctions(), 1210);
    EXPECT_EQ(namesOf(registered(RegistrationKind::Function)),
              (std::vector<std::string>{"MirVel_LeftMouseButton", "MirVel_RightMouseButton"}));
}

TEST_F(RegisterTest, RegisteringAgainAfterUnregisteringKeepsOneEntryPerId) {
    startWithHelp(57, true);
    EXPECT_EQ(pluginRegisterFunctions(), 0);
    prefs()->setBooleanPref(L"AddHelp", false);
    // AddHelp is turned off before registering again, so the bare prototypes show that the second
    // registration replaced the first instead of adding beside it.
    pluginUnregisterFunctions();
    EXPECT_EQ(pluginRegisterFunctions(), 0);
    const auto functions = registered(RegistrationKind::Function);
    EXPECT_EQ(namesOf(functions), kCoreFunctions);
    EXPECT_EQ(functions[4].prototype, "MirVel_Version");

    pluginUnregisterFunctions();
    // Unregistering again over ids that are already gone must leave nothing behind and disturb
    // nothing.
    pluginUnregisterFunctions();  // ids that are no longer registered
    EXPECT_TRUE(registered(RegistrationKind::Function).empty());
}

TEST_F(RegisterTest, NothingRegisteredWithoutThePreferenceObjectIsNotSuccess) {
    startWithHelp(57, true);
    // After the configuration is shut down, both registrations answer kPluginRegisteredNothing
    // instead of 0, and the host records nothing.
    pluginConfigShutdown();
    EXPECT_EQ(pluginRegisterFunctions(), kPluginRegisteredNothing);
    EXPECT_EQ(pluginRegisterScriptSteps(), kPluginRegisteredNothing);
    EXPECT_TRUE(host::HostModel::instance().registrations().empty());
}

TEST_F(RegisterTest, ScriptStepsRegisterWithTheirDefinitions) {
    startWithHelp(57, true);
    EXPECT_EQ(pluginRegisterScriptSteps(), 0);
    const auto steps = registered(RegistrationKind::ScriptStep);
    ASSERT_EQ(namesOf(steps), (std::vector<std::string>{"MirVel Set Configure Option", "MirVel Get Configure Option",
                                                         "MirVel Show Configure Dialog", "MirVel Version"}));
    // A script step's prototype is its step definition in the form that pluginStepDefinition
    // writes.
    EXPECT_EQ(steps[2].id, 6030);
    EXPECT_EQ(steps[2].prototype,
              "<PluginStep><Parameter ID=\"0\" Label=\"Tab\" Type=\"list\" Default=\"0\" ShowInline=\"true\">"
              "<Value ID=\"1\">Basics</Value><Value ID=\"2\">Menu Builder</Value><Value ID=\"3\">About</Value>"
              "</Parameter></PluginStep>");
    EXPECT_EQ(steps[3].id, 6050);
    EXPECT_EQ(steps[3].prototype,
              "<PluginStep><Parameter Label=\"Target\" Type=\"target\" DataType=\"text\" ShowInline=\"true\"/>"
              "<Parameter ID=\"0\" Label=\"Number Only\" Type=\"bool\" Default=\"kParam_Unchecked\"/></PluginStep>");
    EXPECT_EQ(steps[3].description, "Version MirVel Mir Vel|Returns the version of the plug-in.");
    // Every core step registers with the same flags.
    for (const auto& step : steps) EXPECT_EQ(step.flags, 0xFF007Eu) << step.name;

    pluginUnregisterScriptSteps();
    EXPECT_TRUE(registered(RegistrationKind::ScriptStep).empty());
}

TEST_F(RegisterTest, ScriptStepRegistrationAnswersTheHostError) {
    startWithHelp(57, true);
    // Refusing the second step, id 6020, with 960 stops registration after the first step.
    host::HostModel::instance().refuseRegistration(RegistrationKind::ScriptStep, 6020, 960);
    EXPECT_EQ(pluginRegisterScriptSteps(), 960);
    EXPECT_EQ(namesOf(registered(RegistrationKind::ScriptStep)),
              std::vector<std::string>{"MirVel Set Configure Option"});
}

TEST(PluginFunctionPrototype, HelpCommentLayout) {
    // The row's description and help lines make up the help comment; when both are empty, no
    // comment is added.
    PluginFunctionRow row{7, "MirVel_X", "MirVel_X ( a )", "X|", "Does x.", "    a = one\r\n    b = two", 1, 2,
                          kPluginFunctionFlagsCore, nullptr};
    EXPECT_EQ(pluginFunctionPrototype(row, true), "MirVel_X ( a )\r\n/* Does x.\r\n    a = one\r\n    b = two */");
    EXPECT_EQ(pluginFunctionPrototype(row, false), "MirVel_X ( a )");
    EXPECT_EQ(pluginFunctionDescription(row), "X|Does x.");

    row.description = "";
    EXPECT_EQ(pluginFunctionPrototype(row, true), "MirVel_X ( a )\r\n/*     a = one\r\n    b = two */");
    row.help = "";
    // With neither a description nor help, no comment is added even though help is asked for.
    EXPECT_EQ(pluginFunctionPrototype(row, true), "MirVel_X ( a )");
}

TEST(PluginStepDefinition, WritesTheHostsStepForm) {
    // A list parameter gets ID 0, its default and ShowInline, and one Value element for each
    // entry.
    EXPECT_EQ(pluginStepDefinition({stepList("Tab", "0", true, {{1, "Basics"}, {2, "Menu Builder"}, {3, "About"}})}),
              "<PluginStep><Parameter ID=\"0\" Label=\"Tab\" Type=\"list\" Default=\"0\" ShowInline=\"true\">"
              "<Value ID=\"1\">Basics</Value><Value ID=\"2\">Menu Builder</Value><Value ID=\"3\">About</Value>"
              "</Parameter></PluginStep>");
    // The target parameter takes no ID, so the calc parameter after it is ID 0.
    EXPECT_EQ(pluginStepDefinition({stepTarget("number"), stepCalc("File", "text", true)}),
              "<PluginStep><Parameter Label=\"Target\" Type=\"target\" DataType=\"number\" ShowInline=\"true\"/>"
              "<Parameter ID=\"0\" Label=\"File\" Type=\"calc\" DataType=\"text\" ShowInline=\"true\"/></PluginStep>");
    // The label's &, < and > are escaped, and parameters without a target are numbered 0 and 1 in
    // order.
    EXPECT_EQ(pluginStepDefinition({stepCalc("A & <B>", "text"), stepBool("C")}),
              "<PluginStep><Parameter ID=\"0\" Label=\"A &amp; &lt;B&gt;\" Type=\"calc\" DataType=\"text\"/>"
              "<Parameter ID=\"1\" Label=\"C\" Type=\"bool\" Default=\"kParam_Unchecked\"/></PluginStep>");
}

}  // namespace
