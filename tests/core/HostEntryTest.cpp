// The host entry: start-up tests and answers, get-string answers, and the lifecycle messages,
// sent through the host library's driver to the plug-in's entry point.
#include <gtest/gtest.h>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_Thread.h"
#include "menus/Plugin_MouseHook.h"

namespace {

// Every test starts from a reset host model, with the driver bound to the plug-in's entry point.
// TearDown shuts the driver down and clears the global call pointer, because that call structure
// belongs to the driver, which is destroyed with the fixture.
class HostEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostModel::instance().reset();
        driver.attach(&FMExternCallProc);
    }
    void TearDown() override {
        driver.shutdown();
        gFMX_ExternCallPtr = nullptr;  // the driver's call structure goes with the test
    }

    // Wraps driver.getString, whose answer is optional, and turns a missing answer into
    // "<nothing>" so the tests can compare plain strings.
    std::u16string getString(uint8_t id, int16_t api, uint32_t size) {
        auto answer = driver.getString(id, api, size);
        return answer ? *answer : u"<nothing>";
    }

    host::HostDriver driver;
};

// One start-up request: the host API version, the kind byte sent with it, and the answer expected
// back from the entry point.
struct StartupCase {
    int16_t api;
    uint8_t kind;
    int64_t expected;
};

TEST_F(HostEntryTest, StartupTestsVersionFirstThenKind) {
    // Versions 49, 256 and -1 answer -1 whatever the kind, while 50 and 255 are accepted with 57.
    // Kind 3 is refused with -2 only once the version has passed, so {49, 3} still answers -1.
    const StartupCase cases[] = {
        {49, 0, -1}, {256, 0, -1}, {-1, 0, -1}, {50, 0, 57}, {255, 0, 57},
        {57, 1, 57}, {57, 2, 57}, {57, 3, -2}, {49, 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "api " << c.api << " kind " << int(c.kind));
        EXPECT_EQ(driver.startup(c.api, c.kind, u"Pro 16.0.1"), c.expected);
        // Shutting down after every case stops an accepted start-up from leaving its worker or
        // hook running into the next case.
        driver.shutdown();
    }
}

TEST_F(HostEntryTest, RefusedStartupStartsNothing) {
    // A refused start-up must leave no worker thread, no mouse hook and no registrations in the
    // host model.
    EXPECT_EQ(driver.startup(57, 3, u"Server 16"), -2);
    EXPECT_EQ(pluginThread(), nullptr);
    EXPECT_FALSE(mouseHandlerInstalled());
    EXPECT_TRUE(host::HostModel::instance().registrations().empty());
}

TEST_F(HostEntryTest, AcceptedStartupRunsWorkerRegistersAndHooks) {
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    EXPECT_NE(pluginThread(), nullptr);
    EXPECT_TRUE(mouseHandlerInstalled());
    EXPECT_FALSE(host::HostModel::instance().registrations().empty());
    // Shutdown must undo all three effects of an accepted start-up.
    driver.shutdown();
    EXPECT_EQ(pluginThread(), nullptr);
    EXPECT_FALSE(mouseHandlerInstalled());
    EXPECT_TRUE(host::HostModel::instance().registrations().empty());
}

TEST_F(HostEntryTest, StartupAgainAfterShutdownInSameProcess) {
    ASSERT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    driver.shutdown();
    EXPECT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
    EXPECT_FALSE(host::HostModel::instance().registrations().empty());
}

TEST_F(HostEntryTest, GetStringAnswers) {
    EXPECT_EQ(getString(128, 57, 256), u"Mir Vel");
    EXPECT_EQ(getString(129, 57, 256),
              u"Mir Vel 2.0.0 (Qor Core Version 5.5.2.6) - A Dynamic Pop-up Menu Plug-in for FileMaker Pro.");
    // For the same id, the answer depends on the API version: 55 gives one pattern, while 56 and
    // 57 give the same other one.
    EXPECT_EQ(getString(131, 55, 256), u"Qorv1YnYYnn");
    EXPECT_EQ(getString(131, 56, 256), u"Qorv1YnYYYn");
    EXPECT_EQ(getString(131, 57, 256), u"Qorv1YnYYYn");
    const std::u16string help = getString(132, 57, 256);
    const std::u16string tail = u"/reference/?product=Mir_Vel&id=";
    ASSERT_GT(help.size(), tail.size());
    EXPECT_EQ(help.substr(help.size() - tail.size()), tail);
    EXPECT_EQ(help.rfind(u"https://", 0), 0u);
}

TEST_F(HostEntryTest, GetStringCutsToBufferAndUnknownIdWritesNothing) {
    // A buffer of 3 cuts the name to its first three characters. A size of 0 and the unanswered id
    // 130 both write nothing.
    EXPECT_EQ(getString(128, 57, 3), u"Mir");
    EXPECT_EQ(getString(130, 57, 256), u"<nothing>");
    EXPECT_EQ(getString(128, 57, 0), u"<nothing>");
}

TEST_F(HostEntryTest, OtherMessagesAreHarmlessBeforeStartup) {
    // Idle, session-shutdown, file-shutdown and shutdown messages sent before any start-up must
    // not stop a later start-up from being accepted.
    driver.idle(0, 1);
    driver.sessionShutdown(1);
    driver.fileShutdown(1, 1);
    driver.shutdown();
    EXPECT_EQ(driver.startup(57, 0, u"Pro 16.0.1"), 57);
}

}  // namespace
