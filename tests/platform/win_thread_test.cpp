// Threads of the Windows stand-in: start, stack, exit codes, joins and thread handles.
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <thread>

namespace {

class WinThreadTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
};

// Filled in by the new thread; the main thread reads it only after waiting on the thread handle,
// which returns once the thread has ended.
struct StackProbe {
    std::size_t stackSize = 0;
    win::DWORD threadId = 0;
};

// Reads the stack size actually given to the calling thread through pthread_getattr_np, records
// the thread's id, and returns 42 as the exit code.
unsigned probeStack(void* argument) {
    auto* probe = static_cast<StackProbe*>(argument);
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &probe->stackSize);
    pthread_attr_destroy(&attributes);
    probe->threadId = win::GetCurrentThreadId();
    return 42;
}

TEST_F(WinThreadTest, SmallStackRequestGetsTheMinimumAndTheWaitJoins) {
    const unsigned long handlesBefore = win::openHandleCount();
    StackProbe probe;
    unsigned reportedId = 0;
    // A 16384-byte stack request must come out at least kMinimumThreadStackSize; the new thread's
    // id is also returned through the last argument.
    const auto handle = reinterpret_cast<win::HANDLE>(win::_beginthreadex(nullptr, 16384, probeStack, &probe, 0,
                                                                          &reportedId));
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(win::WaitForSingleObject(handle, 5000), win::WAIT_OBJECT_0);
    EXPECT_GE(probe.stackSize, win::kMinimumThreadStackSize);
    EXPECT_EQ(probe.threadId, reportedId);
    EXPECT_NE(probe.threadId, 0u);
    EXPECT_NE(probe.threadId, win::GetCurrentThreadId());

    win::DWORD exitCode = 0;
    ASSERT_TRUE(win::GetExitCodeThread(handle, &exitCode));
    EXPECT_EQ(exitCode, 42u);
    EXPECT_TRUE(win::CloseHandle(handle));
    // Closing the thread handle brings the open-handle count back to where it started.
    EXPECT_EQ(win::openHandleCount(), handlesBefore);
}

TEST_F(WinThreadTest, RunningThreadIsStillActiveAndItsHandleTimesOut) {
    win::HANDLE release = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    const auto handle = reinterpret_cast<win::HANDLE>(win::_beginthreadex(
        nullptr, 0, [](void* event) -> unsigned { return win::WaitForSingleObject(event, win::INFINITE); },
        release, 0, nullptr));
    ASSERT_NE(handle, nullptr);
    win::DWORD exitCode = 0;
    win::GetExitCodeThread(handle, &exitCode);
    EXPECT_EQ(exitCode, win::STILL_ACTIVE);
    // While the thread runs, its exit code reads STILL_ACTIVE and a wait on its handle times out.
    EXPECT_EQ(win::WaitForSingleObject(handle, 20), win::WAIT_TIMEOUT);

    win::SetEvent(release);
    EXPECT_EQ(win::WaitForSingleObject(handle, win::INFINITE), win::WAIT_OBJECT_0);
    win::GetExitCodeThread(handle, &exitCode);
    EXPECT_EQ(exitCode, win::WAIT_OBJECT_0);
    win::CloseHandle(handle);
    win::CloseHandle(release);
}

TEST_F(WinThreadTest, DuplicatedPseudoHandleShowsWhenAForeignThreadEnds) {
    win::HANDLE duplicate = nullptr;
    win::DWORD idThere = 0;
    std::thread other([&] {
        idThere = win::GetCurrentThreadId();
        // Duplicating the pseudo-handle from GetCurrentThread gives a real handle to this thread
        // that stays usable after the thread ends.
        ASSERT_TRUE(win::DuplicateHandle(win::GetCurrentProcess(), win::GetCurrentThread(), win::GetCurrentProcess(),
                                         &duplicate, 0, win::TRUE, win::DUPLICATE_SAME_ACCESS));
        win::DWORD exitCode = 0;
        win::GetExitCodeThread(duplicate, &exitCode);
        EXPECT_EQ(exitCode, win::STILL_ACTIVE);
    });
    other.join();
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(idThere, win::GetCurrentThreadId());
    win::DWORD exitCode = win::STILL_ACTIVE;
    ASSERT_TRUE(win::GetExitCodeThread(duplicate, &exitCode));
    // A thread not started through _beginthreadex reports exit code 0 once it has ended, and its
    // handle is signalled.
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(win::WaitForSingleObject(duplicate, 0), win::WAIT_OBJECT_0);
    win::CloseHandle(duplicate);
}

TEST_F(WinThreadTest, ThreadWhoseHandleIsClosedEarlyRunsToItsEnd) {
    std::atomic<bool> ran{false};
    const auto handle = reinterpret_cast<win::HANDLE>(win::_beginthreadex(
        nullptr, 0,
        [](void* flag) -> unsigned {
            win::Sleep(10);
            static_cast<std::atomic<bool>*>(flag)->store(true);
            return 0;
        },
        &ran, 0, nullptr));
    ASSERT_NE(handle, nullptr);
    // Closing the handle straight away does not stop the routine; the loop below polls for about
    // one second (500 times 2 ms) for its flag.
    win::CloseHandle(handle);
    for (int i = 0; i < 500 && !ran; ++i) win::Sleep(2);
    EXPECT_TRUE(ran);
}

TEST_F(WinThreadTest, RefusesSuspendedStartAndMissingRoutine) {
    EXPECT_EQ(win::_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    // A null start routine and a creation flag of 4 each make _beginthreadex return 0 instead of a
    // handle.
    EXPECT_EQ(win::_beginthreadex(nullptr, 0, [](void*) -> unsigned { return 0; }, nullptr, 4, nullptr), 0u);
}

}  // namespace
