// Named mutexes and events of the Windows stand-in, driven from real threads.
#include "win/WinAPI.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

class WinSyncTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override { win::resetDesktop(); }
};

// Runs the body on another thread and waits for it to end.
template <class Body>
void onOtherThread(Body body) {
    // Joining before return keeps by-reference captures valid and guarantees the thread has ended,
    // which the abandonment tests rely on.
    std::thread other(body);
    other.join();
}

TEST_F(WinSyncTest, OwnerReentersAndOthersTimeOutUntilEveryLockIsReleased) {
    win::HANDLE mutex = win::CreateMutexW(nullptr, win::FALSE, L"test.reentry");
    ASSERT_NE(mutex, nullptr);
    // The owner can acquire the same mutex again; it now holds two locks.
    ASSERT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_OBJECT_0);
    ASSERT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_OBJECT_0);

    auto otherWaits = [mutex] {
        win::DWORD outcome = 0;
        onOtherThread([&] {
            outcome = win::WaitForSingleObject(mutex, 30);
            // Releasing here keeps the helper thread from ending while it owns the mutex, which
            // would leave the mutex abandoned for the next wait.
            if (outcome == win::WAIT_OBJECT_0) win::ReleaseMutex(mutex);
        });
        return outcome;
    };
    EXPECT_EQ(otherWaits(), win::WAIT_TIMEOUT);
    ASSERT_TRUE(win::ReleaseMutex(mutex));
    // One lock remains, so the other thread still times out after 30 ms; only the second release
    // lets it in.
    EXPECT_EQ(otherWaits(), win::WAIT_TIMEOUT);
    ASSERT_TRUE(win::ReleaseMutex(mutex));
    EXPECT_EQ(otherWaits(), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::CloseHandle(mutex));
}

TEST_F(WinSyncTest, TimedWaitLastsAboutItsLimit) {
    win::HANDLE mutex = win::CreateMutexW(nullptr, win::TRUE, nullptr);
    win::DWORD outcome = 0;
    std::chrono::steady_clock::duration waited{};
    onOtherThread([&] {
        const auto start = std::chrono::steady_clock::now();
        // The mutex was created owned by this thread, so the other thread must wait the full 100
        // ms; only a lower bound is checked.
        outcome = win::WaitForSingleObject(mutex, 100);
        waited = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(outcome, win::WAIT_TIMEOUT);
    EXPECT_GE(waited, 100ms);
    win::ReleaseMutex(mutex);
    win::CloseHandle(mutex);
}

TEST_F(WinSyncTest, SameNameOpensSameMutexUntilItsLastHandleCloses) {
    win::HANDLE first = win::CreateMutexW(nullptr, win::TRUE, L"test.shared");
    EXPECT_EQ(win::GetLastError(), win::ERROR_SUCCESS);
    // The second create opens the existing mutex, giving a distinct handle and
    // ERROR_ALREADY_EXISTS.
    win::HANDLE second = win::CreateMutexW(nullptr, win::FALSE, L"test.shared");
    EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
    EXPECT_NE(first, second);

    win::DWORD outcome = 0;
    onOtherThread([&] { outcome = win::WaitForSingleObject(second, 0); });
    EXPECT_EQ(outcome, win::WAIT_TIMEOUT) << "the second handle reaches the mutex the first owns";

    win::ReleaseMutex(first);
    win::CloseHandle(first);
    win::CloseHandle(second);
    // Once both handles are closed the name is free again, so this create makes a new mutex.
    win::HANDLE fresh = win::CreateMutexW(nullptr, win::FALSE, L"test.shared");
    EXPECT_EQ(win::GetLastError(), win::ERROR_SUCCESS);
    win::CloseHandle(fresh);
}

TEST_F(WinSyncTest, ReleaseByAThreadThatDoesNotOwnItFails) {
    win::HANDLE mutex = win::CreateMutexW(nullptr, win::FALSE, nullptr);
    EXPECT_FALSE(win::ReleaseMutex(mutex));
    EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_OWNER);
    ASSERT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_OBJECT_0);
    win::BOOL released = win::TRUE;
    win::DWORD error = 0;
    onOtherThread([&] {
        // Even while the main thread owns the mutex, a release from another thread fails; the
        // error is read on that thread right after the call.
        released = win::ReleaseMutex(mutex);
        error = win::GetLastError();
    });
    EXPECT_FALSE(released);
    EXPECT_EQ(error, win::ERROR_NOT_OWNER);
    EXPECT_TRUE(win::ReleaseMutex(mutex));
    win::CloseHandle(mutex);
}

TEST_F(WinSyncTest, OwnerThreadEndingAbandonsTheMutexOnce) {
    win::HANDLE mutex = win::CreateMutexW(nullptr, win::FALSE, L"test.abandoned");
    onOtherThread([mutex] { ASSERT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_OBJECT_0); });

    // The helper ended still owning the mutex, so this wait reports WAIT_ABANDONED and makes this
    // thread the owner.
    EXPECT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_ABANDONED);
    win::DWORD otherOutcome = 0;
    onOtherThread([&] { otherOutcome = win::WaitForSingleObject(mutex, 0); });
    EXPECT_EQ(otherOutcome, win::WAIT_TIMEOUT) << "the abandoned wait made this thread the owner";
    ASSERT_TRUE(win::ReleaseMutex(mutex));
    // Abandonment is reported once: after the release, the next acquire is an ordinary
    // WAIT_OBJECT_0.
    EXPECT_EQ(win::WaitForSingleObject(mutex, 0), win::WAIT_OBJECT_0);
    win::ReleaseMutex(mutex);
    win::CloseHandle(mutex);
}

TEST_F(WinSyncTest, WaiterIsWokenWhenTheOwnerEnds) {
    win::HANDLE mutex = win::CreateMutexW(nullptr, win::FALSE, nullptr);
    win::HANDLE taken = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    win::HANDLE finish = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    std::thread owner([&] {
        win::WaitForSingleObject(mutex, win::INFINITE);
        win::SetEvent(taken);
        win::WaitForSingleObject(finish, win::INFINITE);
    });
    ASSERT_EQ(win::WaitForSingleObject(taken, 5000), win::WAIT_OBJECT_0);
    std::thread ender([&] {
        // The delay lets the main thread start its wait before the owner is let go.
        std::this_thread::sleep_for(20ms);
        win::SetEvent(finish);
    });
    // The owner ends without releasing, which wakes this wait with WAIT_ABANDONED and gives this
    // thread ownership, hence the release below.
    EXPECT_EQ(win::WaitForSingleObject(mutex, 5000), win::WAIT_ABANDONED);
    owner.join();
    ender.join();
    win::ReleaseMutex(mutex);
    for (win::HANDLE h : {mutex, taken, finish}) win::CloseHandle(h);
}

TEST_F(WinSyncTest, ResetForgetsNamesButKeepsOpenMutexes) {
    win::HANDLE before = win::CreateMutexW(nullptr, win::TRUE, L"test.reset");
    win::resetDesktop();
    win::HANDLE after = win::CreateMutexW(nullptr, win::FALSE, L"test.reset");
    // After the reset the name is unknown, so a new, separate mutex is created; another thread can
    // take it while this thread still owns the first.
    EXPECT_EQ(win::GetLastError(), win::ERROR_SUCCESS);
    win::DWORD outcome = 0;
    onOtherThread([&] {
        outcome = win::WaitForSingleObject(after, 0);
        if (outcome == win::WAIT_OBJECT_0) win::ReleaseMutex(after);
    });
    EXPECT_EQ(outcome, win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::ReleaseMutex(before));
    win::CloseHandle(before);
    win::CloseHandle(after);
}

TEST_F(WinSyncTest, AutoResetEventKeepsAnEarlySignalAndWakesOneWait) {
    win::HANDLE event = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    ASSERT_TRUE(win::SetEvent(event));
    // A signal set before any wait is kept; the first wait consumes it and the second finds the
    // event unsignalled.
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);

    std::atomic<int> woken{0};
    std::thread a([&] { woken += win::WaitForSingleObject(event, 300) == win::WAIT_OBJECT_0; });
    std::thread b([&] { woken += win::WaitForSingleObject(event, 300) == win::WAIT_OBJECT_0; });
    // The pause lets both threads enter their 300 ms waits before the single signal; each adds 1
    // only if its wait succeeded.
    std::this_thread::sleep_for(20ms);
    win::SetEvent(event);
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 1);
    win::CloseHandle(event);
}

TEST_F(WinSyncTest, ManualResetEventStaysSignalledUntilReset) {
    win::HANDLE event = win::CreateEventW(nullptr, win::TRUE, win::TRUE, nullptr);
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_OBJECT_0);
    win::ResetEvent(event);
    // A manual-reset event satisfies any number of waits until ResetEvent clears it.
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);
    win::CloseHandle(event);
    // Named events are refused with ERROR_NOT_SUPPORTED.
    EXPECT_EQ(win::CreateEventW(nullptr, win::FALSE, win::FALSE, L"named"), nullptr);
    EXPECT_EQ(win::GetLastError(), win::ERROR_NOT_SUPPORTED);
}

TEST_F(WinSyncTest, BadHandlesFail) {
    win::HANDLE event = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    win::CloseHandle(event);
    // The closed handle is rejected: the wait returns WAIT_FAILED with ERROR_INVALID_HANDLE, and a
    // second close fails.
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_FAILED);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_FALSE(win::CloseHandle(event));
    EXPECT_FALSE(win::SetEvent(nullptr));
    EXPECT_FALSE(win::ReleaseMutex(nullptr));
}

}  // namespace
