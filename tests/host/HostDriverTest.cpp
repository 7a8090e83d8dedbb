/*
 * Tests the host driver against the small test plug-in. Each test loads the plug-in through the
 * driver and finds its two exported log functions with dlsym, so the messages the plug-in received
 * can be checked; every test shuts the driver down afterwards. The tests send start-up, idle,
 * preferences, session and file shutdown and string requests. They then check the plug-in's
 * answers together with the host model's registrations, evaluations and started scripts. eval
 * turns a non-zero code into "! error N", so failures and text results compare the same way.
 */
#include <dlfcn.h>

#include "HostDriver.h"
#include "HostTestSupport.h"

using namespace hosttest;

namespace {

// Drives the tiny test plug-in through the host driver; every test starts and stops it.
class HostDriverWithPlugin : public FreshHost {
protected:
    void SetUp() override {
        // The model is reset before the plug-in loads, so the registrations it makes at start-up
        // are the only ones present.
        FreshHost::SetUp();
        std::string error;
        ASSERT_TRUE(driver.load(HOST_TEST_PLUGIN, error)) << error;
        // RTLD_NOLOAD returns a handle only for a library that is already loaded, so this finds
        // the copy the driver loaded and whose globals its calls change; the dlclose below drops
        // only the reference this call added.
        void* plugin = dlopen(HOST_TEST_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(plugin, nullptr);
        messages = reinterpret_cast<const char* (*)()>(dlsym(plugin, "HostTest_Messages"));
        clearMessages = reinterpret_cast<void (*)()>(dlsym(plugin, "HostTest_ClearMessages"));
        dlclose(plugin);
        ASSERT_TRUE(messages && clearMessages);
        // The log is a global in the plug-in library, so it is emptied here and each test sees
        // only its own messages.
        clearMessages();
    }
    void TearDown() override {
        // The plug-in is shut down while the model still holds its registrations, and only then is
        // the model reset.
        driver.shutdown();
        FreshHost::TearDown();
    }
    std::string eval(const std::string& calculation) {
        fmx::ExprEnv env;
        // Filling gives the environment the model's current session and front file, which
        // HostTest_SessionID reads back.
        host::fillEnvironment(env);
        fmx::Data result;
        const fmx::errcode code = env.Evaluate(text(calculation), result);
        return code ? "! error " + std::to_string(code) : utf8(result.GetAsText());
    }

    host::HostDriver driver;
    const char* (*messages)() = nullptr;
    void (*clearMessages)() = nullptr;
};

TEST_F(HostDriverWithPlugin, LoadingAMissingPluginFailsWithAReason) {
    host::HostDriver other;
    std::string error;
    // The path does not exist, so loading fails; the error text names the file and this second
    // driver stays unloaded.
    EXPECT_FALSE(other.load("/nonexistent/plugin.fmx64", error));
    EXPECT_NE(error.find("plugin.fmx64"), std::string::npos);
    EXPECT_FALSE(other.loaded());
}

TEST_F(HostDriverWithPlugin, StartupPassesVersionKindAndTextAndRegistersFunctions) {
    // The plug-in answers -1 for a version below 50 and -2 for a kind above 2. Both checks come
    // before any registration, so nothing is registered until the call with 57 and 1, which logs
    // "init 57 1".
    EXPECT_EQ(driver.startup(49, 0, u"Pro 7.0v1"), -1);
    EXPECT_EQ(driver.startup(57, 3, u"Pro 16.0.1"), -2);
    EXPECT_TRUE(model().registrations().empty());
    EXPECT_EQ(driver.startup(57, 1, u"Pro 16.0.1"), 57);
    EXPECT_EQ(std::string(messages()), "init 57 1\n");
    EXPECT_TRUE(model().findFunction("HostTest_Echo"));
    EXPECT_TRUE(model().findStep("HostTest Step"));
    EXPECT_EQ(eval("HostTest_Echo ( 41 + 1 )"), "42");
    // The function id 2 gives the prefix "[2]", and the arguments are joined with '|', which gives
    // "[2]a|2".
    EXPECT_EQ(eval("HostTest_Concat ( \"a\" ; 2 )"), "[2]a|2");
    // HostTest_Fail sets a text but returns 1552, so only the code is seen.
    EXPECT_EQ(eval("HostTest_Fail"), "! error 1552");
}

TEST_F(HostDriverWithPlugin, AWithheldFunctionIsNotFoundByThePluginsLookup) {
    // With RegisterScriptStep withheld, the plug-in's lookup finds nothing and it skips its step
    // but keeps its functions. With SessionID withheld, HostTest_SessionID answers -1 until the
    // function is offered again.
    model().setWithheld(host::NewerFunction::ExprEnvRegisterScriptStep, true);
    model().setWithheld(host::NewerFunction::ExprEnvSessionID, true);
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    EXPECT_TRUE(model().findFunction("HostTest_Echo"));
    EXPECT_FALSE(model().findStep("HostTest Step"));
    EXPECT_EQ(eval("HostTest_SessionID"), "-1");
    model().setWithheld(host::NewerFunction::ExprEnvSessionID, false);
    model().setCurrentSession(5);
    EXPECT_EQ(eval("HostTest_SessionID"), "5");
}

TEST_F(HostDriverWithPlugin, APluginCallbackReRegistersItselfAndEvaluatesCalculations) {
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    // The callback unregisters its own id while running and registers it again, so calling it
    // twice in one calculation must still work.
    EXPECT_EQ(eval("HostTest_Reregister"), "re-registered");
    EXPECT_EQ(eval("HostTest_Reregister & HostTest_Reregister"), "re-registeredre-registered");
    // HostTest_Added (id 8) exists only because HostTest_Reregister ran above.
    EXPECT_EQ(eval("HostTest_Added ( 9 )"), "9");
    model().openDatabase("Invoices", {"Start"});
    model().clearEvaluations();
    EXPECT_EQ(eval("HostTest_Evaluate ( \"DatabaseNames & Get ( FileName )\" )"), "InvoicesInvoices");
    // Two evaluations are recorded, and the first one recorded is the plug-in's inner calculation.
    ASSERT_EQ(model().evaluations().size(), 2u);
    EXPECT_EQ(model().evaluations()[0].expression, "DatabaseNames & Get ( FileName )");
    // The inner "1 +" is incomplete, and the 1203 it raises passes out through both
    // HostTest_Evaluate calls because each returns its calculation's code.
    EXPECT_EQ(eval("HostTest_Evaluate ( \"HostTest_Evaluate ( \\\"1 +\\\" )\" )"), "! error 1203");
}

TEST_F(HostDriverWithPlugin, IdleStartsTheScriptsThePluginQueued) {
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    model().openDatabase("Invoices", {"Start"});
    model().setCurrentSession(3);
    eval("HostTest_QueueScript ( \"invoices\" ; \"START\" ; \"p1\" )");
    eval("HostTest_QueueScript ( \"Invoices\" ; \"Missing\" )");
    eval("HostTest_QueueScript ( \"Nowhere\" ; \"Start\" )");
    // At idle the plug-in starts each queued script with control value 3 and then empties its
    // queue.
    driver.idle(2, 3);
    const auto started = model().takeStartedScripts();
    ASSERT_EQ(started.size(), 3u);
    // Names are recorded as the plug-in passed them; the lowercase "invoices" and "START" still
    // find the open file and its script (answer 0). The missing script answers 104 and the unknown
    // file answers 100.
    EXPECT_EQ(started[0].database, "invoices");
    EXPECT_EQ(started[0].script, "START");
    EXPECT_TRUE(started[0].hasParameter);
    EXPECT_EQ(started[0].parameter, "p1");
    EXPECT_EQ(started[0].control, 3);
    EXPECT_EQ(started[0].session, 3u);
    EXPECT_EQ(started[0].answer, 0);
    EXPECT_FALSE(started[1].hasParameter);
    EXPECT_EQ(started[1].answer, 104);
    EXPECT_EQ(started[2].answer, 100);
    // takeStartedScripts hands over the list and leaves it empty.
    EXPECT_TRUE(model().startedScripts().empty());
    model().setStartScriptAnswer(3);
    eval("HostTest_QueueScript ( \"Invoices\" ; \"Start\" )");
    driver.idle(0, 3);
    EXPECT_EQ(model().startedScripts().at(0).answer, 3);
}

TEST_F(HostDriverWithPlugin, OtherMessagesCarryTheirParameters) {
    // The plug-in always answers 57 on success, even when asked for version 56, while the call
    // struct keeps the 56 that was passed.
    ASSERT_EQ(driver.startup(56, 0, u"Pro 15.0.1"), 57);
    clearMessages();
    driver.idle(4, 9);
    driver.preferences();
    driver.sessionShutdown(9);
    driver.fileShutdown(9, 2);
    EXPECT_EQ(std::string(messages()), "idle 4 9\npreferences\nsession shutdown 9\nfile shutdown 9 2\n");
    EXPECT_EQ(driver.callStruct().extnVersion, 56);
    // With room for 3 units the plug-in writes "Hos" and no terminator; with room for 100 it
    // writes the whole name. Id 130 is not the name string, so nothing is answered.
    EXPECT_EQ(driver.getString(kFMXT_NameStr, 57, 3), u"Hos");
    EXPECT_EQ(driver.getString(kFMXT_NameStr, 57, 100), u"Host Test");
    EXPECT_FALSE(driver.getString(130, 57, 100));
    driver.shutdown();
    EXPECT_TRUE(model().registrations().empty());
}

}  // namespace
