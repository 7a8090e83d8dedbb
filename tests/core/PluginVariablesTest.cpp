// Session records: by host session from API 56 on, by calling thread before; freeing and taking over.
#include "WorkerFixture.h"

#include "win/WinAPI.h"

#include <thread>

namespace {

class SessionRecordTest : public WorkerFixture {};

// From API 56 records are keyed by session ID. The same ID gives the same record from any thread,
// and a new ID gives a new record.
TEST_F(SessionRecordTest, SessionsAreToldApartBySessionIdFromApi56) {
    startWorker(56);
    PluginVariables* seven = recordForSession(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->sessionID(), 7u);
    EXPECT_EQ(recordForSession(7), seven);
    PluginVariables* eight = recordForSession(8);
    EXPECT_NE(eight, seven);

    PluginVariables* fromOtherThread = nullptr;
    std::thread other([&] { fromOtherThread = recordForSession(7); });
    other.join();
    EXPECT_EQ(fromOtherThread, seven) << "the thread does not matter";

    // A null environment gets a record under kNoEnvironmentSessionID, the third entry beside 7 and
    // 8.
    PluginVariables* noEnvironment = recordFor(nullptr);
    EXPECT_EQ(noEnvironment->sessionID(), PluginVariables::kNoEnvironmentSessionID);
    EXPECT_EQ(sessionList().size(), 3u);
}

// Cleanup sets the ended session's ID to 0 but leaves the record in the list with its menu name
// and heights. The next new session takes it over as it stands, so the list stays at two.
TEST_F(SessionRecordTest, EndedSessionsRecordIsTakenOverWithWhatItHeld) {
    startWorker(57);
    PluginVariables* seven = recordForSession(7);
    seven->mutableLastMenuName() = L"Main";
    seven->setHeaderHeight(10);
    seven->setBodyHeight(200);
    seven->setFooterHeight(30);
    recordForSession(8);

    pluginVariablesCleanup(7);
    EXPECT_EQ(seven->sessionID(), 0u);
    PluginVariables* nine = recordForSession(9);
    EXPECT_EQ(nine, seven);
    EXPECT_EQ(nine->sessionID(), 9u);
    EXPECT_EQ(nine->lastMenuName(), L"Main");
    EXPECT_EQ(nine->headerHeight(), 10);
    EXPECT_EQ(nine->bodyHeight(), 200);
    EXPECT_EQ(nine->footerHeight(), 30);
    EXPECT_EQ(sessionList().size(), 2u);
}

// Session 4 gets record two, which was added and freed after record one; session 5 then gets one.
// Cleanup of the unknown ID 99 frees nothing, so no new record is made and the list stays at
// three.
TEST_F(SessionRecordTest, NewSessionTakesTheLastFreeRecord) {
    startWorker(57);
    PluginVariables* one = recordForSession(1);
    PluginVariables* two = recordForSession(2);
    recordForSession(3);
    pluginVariablesCleanup(1);
    pluginVariablesCleanup(2);
    pluginVariablesCleanup(99);  // no such session: nothing changes
    EXPECT_EQ(recordForSession(4), two);
    EXPECT_EQ(recordForSession(5), one);
    EXPECT_EQ(sessionList().size(), 3u);
}

// Before API 56 the session ID is ignored and stays 0. Records are keyed by calling thread, each
// holding that thread's ID and a handle. So sessions 7 and 8 share this thread's record, while
// another thread gets its own.
TEST_F(SessionRecordTest, OlderHostsTellCallersApartByThread) {
    startWorker(55);
    PluginVariables* mine = recordForSession(7);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(recordForSession(8), mine) << "sessions do not count before API 56";
    EXPECT_EQ(mine->sessionID(), 0u);
    EXPECT_EQ(mine->threadID(), win::GetCurrentThreadId());
    EXPECT_NE(mine->threadHandle(), nullptr);

    PluginVariables* theirs = nullptr;
    win::DWORD theirId = 0;
    std::thread other([&] {
        theirs = recordForSession(7);
        theirId = win::GetCurrentThreadId();
    });
    other.join();
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirs->threadID(), theirId);
}

// The second argument asks for records of ended threads to be reclaimed. Without it, a new thread
// gets a new record. With it, ended threads' records have their thread ID and handle cleared, and
// the first of them is taken.
TEST_F(SessionRecordTest, RecordsOfEndedThreadsAreReclaimedOnlyWhenAsked) {
    startWorker(55);
    PluginVariables* mine = recordFor(nullptr);
    PluginVariables* first = nullptr;
    std::thread([&] { first = recordFor(nullptr); }).join();

    PluginVariables* second = nullptr;
    std::thread([&] { second = recordFor(nullptr, false); }).join();
    EXPECT_NE(second, first) << "without reclaiming, the ended thread keeps its record";
    EXPECT_NE(first->threadID(), 0u);

    PluginVariables* third = nullptr;
    win::DWORD thirdId = 0;
    std::thread([&] {
        third = recordFor(nullptr, true);
        thirdId = win::GetCurrentThreadId();
    }).join();
    EXPECT_EQ(third, first) << "the first record freed on the way is taken";
    EXPECT_EQ(first->threadID(), thirdId);
    EXPECT_EQ(second->threadID(), 0u) << "freed too, left for the next thread";
    EXPECT_EQ(second->threadHandle(), nullptr);
    EXPECT_EQ(recordFor(nullptr), mine) << "a running thread's record stays its own";
    EXPECT_EQ(sessionList().size(), 3u);
}

// A null output fails before any lookup. A config lock held by another thread makes the lookup
// time out after the 20 given, prefixing the lock's own text.
TEST_F(SessionRecordTest, LookupFailuresAnswerTheirTexts) {
    startWorker(57);
    EXPECT_EQ(pluginVariablesForSession(nullptr, nullptr, true, 10000), L"Output is NULL.");

    // Two auto-reset events order the threads: the holder signals once it holds the lock, then
    // waits until the timeout has been seen before unlocking.
    win::HANDLE locked = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    win::HANDLE done = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    std::thread holder([&] {
        lockPluginConfigLock(10000);
        win::SetEvent(locked);
        win::WaitForSingleObject(done, win::INFINITE);
        unlockPluginConfigLock();
    });
    win::WaitForSingleObject(locked, win::INFINITE);
    // Seeded with a non-null value so the failure is seen to set the output to null.
    PluginVariables* record = reinterpret_cast<PluginVariables*>(1);
    EXPECT_EQ(pluginVariablesForSession(nullptr, &record, true, 20),
              L"Could not get Plugin Config Lock: Timed out trying to get Plugin Config Lock.");
    EXPECT_EQ(record, nullptr);
    win::SetEvent(done);
    holder.join();
    win::CloseHandle(locked);
    win::CloseHandle(done);
}

// No worker was started, so the config store is absent and fetching the PluginVarsCache variable
// fails first.
TEST_F(SessionRecordTest, WithoutAWorkerEveryLookupFailsOnTheMissingStore) {
    PluginVariables* record = nullptr;
    EXPECT_EQ(pluginVariablesForSession(nullptr, &record, true, 10000),
              L"Could not get PluginVarsCache Config Var: Plugin Config Variables are NULL.");
}

// Reset frees each record and also drops a null entry pushed into the list, leaving it empty. A
// later lookup then builds a fresh record.
TEST_F(SessionRecordTest, ResetFreesEveryRecordAndDropsNullEntries) {
    startWorker(57);
    recordForSession(1);
    sessionList().push_back(nullptr);
    recordForSession(2);
    pluginVariablesReset();
    EXPECT_TRUE(sessionList().empty());
    EXPECT_NE(recordForSession(1), nullptr) << "records are made afresh after a reset";
}

}  // namespace
