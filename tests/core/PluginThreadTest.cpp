// The plug-in's worker: it builds the stores when it starts, performs the actions handed to it, and is
// joined and freed at shutdown, having torn the stores down.
#include "WorkerFixture.h"

#include "core/Qor_Config.h"
#include "core/Qor_Debug.h"
#include "win/WinHandles.h"

namespace {

class PluginThreadTest : public WorkerFixture {};

// Traces the worker's whole life. Startup records the host's API version, product and version text
// and builds the config store. A second startup while a worker runs answers true but changes
// nothing. Shutdown returns only once the stores read as gone.
TEST_F(PluginThreadTest, WorkerBuildsTheStoresAndIsJoinedAtShutdown) {
    win::resetDesktop();
    // Taken before startup, so that the last check shows each handle the worker opened was closed
    // again.
    const unsigned long handlesBefore = win::openHandleCount();
    ASSERT_TRUE(startupPluginThread(57, 1, L"Pro 16.0.1"));
    PluginThread* worker = pluginThread();
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(qorMultiThreaded());
    EXPECT_NE(pluginConfig(), nullptr);
    EXPECT_EQ(constFMAPIVersion(), 57);
    EXPECT_EQ(constFMProduct(), 1);
    EXPECT_EQ(constFMVersionStr(), L"Pro 16.0.1");
    const QorVariable* volumes = nullptr;
    // An empty text means the lookup ran against the store; after shutdown the same call answers
    // the store's absence instead.
    EXPECT_EQ(getQorConfigVar(L"VolNames", &volumes), L"");

    // The values 55, 0 and "Pro 14.0.1" in this call are dropped: the running worker and API
    // version 57 stay.
    EXPECT_TRUE(startupPluginThread(55, 0, L"Pro 14.0.1")) << "a worker runs already";
    EXPECT_EQ(pluginThread(), worker);
    EXPECT_EQ(constFMAPIVersion(), 57);

    shutdownPluginThread();
    // The worker has ended, not merely been told to: its last steps are done.
    EXPECT_EQ(pluginThread(), nullptr);
    EXPECT_EQ(pluginConfig(), nullptr);
    EXPECT_FALSE(qorMultiThreaded());
    EXPECT_EQ(getQorConfigVar(L"VolNames", &volumes), L"Qor Config Variables are NULL.");
    EXPECT_EQ(lockPluginConfigLock(10000), L"") << "locking is off again";
    EXPECT_TRUE(debugLockCreated()) << "the debug lock lasts until the shutdown message ends";
    // The debug lock outlives shutdown and has to be destroyed here, or its handle would still
    // count against handlesBefore.
    destroyDebugLock();
    EXPECT_EQ(win::openHandleCount(), handlesBefore) << "thread, events and locks closed";
    EXPECT_EQ(constFMAPIVersion(), 57) << "host values outlive the worker";
}

// A worker can start again after shutdown, and the host values are taken anew, so 56 replaces 57.
TEST_F(PluginThreadTest, WorkerStartsAgainAfterAShutdown) {
    startWorker(57);
    shutdownPluginThread();
    ASSERT_TRUE(startupPluginThread(56, 0, L"Pro 15.0.1"));
    EXPECT_NE(pluginConfig(), nullptr);
    EXPECT_EQ(constFMAPIVersion(), 56);
}

TEST_F(PluginThreadTest, InitActionMarksTheWorkersOwnRecordAndResetHandsItShutdown) {
    startWorker(57);
    // The action runs on the worker and its error text comes back, empty on success. Init leaves
    // exactly one record, the worker's own, marked as main worker and filed under the
    // no-environment session ID.
    ASSERT_EQ(runPluginThread(PluginThreadActionInit), L"");
    ASSERT_EQ(sessionList().size(), 1u);
    const PluginVariables* workerRecord = sessionList().front();
    EXPECT_TRUE(workerRecord->mainWorkerThread());
    EXPECT_EQ(workerRecord->sessionID(), PluginVariables::kNoEnvironmentSessionID);

    // Adds a second record beside the worker's, so the reset is seen to clear both.
    recordForSession(3);
    pluginVariablesReset();
    EXPECT_TRUE(sessionList().empty());
    EXPECT_EQ(pluginThread()->actionError(), L"");
}

// No startup has run, so the hand-off fails at once with this text.
TEST_F(PluginThreadTest, HandOffWithoutAWorkerFails) {
    EXPECT_EQ(runPluginThread(PluginThreadActionShutdown), L"Plugin Thread is NULL.");
}

}  // namespace
