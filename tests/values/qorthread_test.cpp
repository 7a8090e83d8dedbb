// The worker-thread base: start handshake and its time limit, command hand-offs, stop and join.
#include "values/QorThread.h"

#include "win/Desktop.h"
#include "win/DesktopClock.h"
#include "win/WinEvent.h"
#include "win/WinHandles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;

// Clock ticks per second for setDesktopClock, so (kStartSecond + 11) * kSecond - 1 reads as
// 10.999999 s past the start second and (kStartSecond + 11) * kSecond reads as exactly 11 s.
constexpr std::int64_t kSecond = 1'000'000;
// The whole second the silent-start test puts on the desktop clock before startThread; the start's
// limit is counted from it.
constexpr std::int64_t kStartSecond = 1'700'000'000;

// A worker that follows the protocol: reports `firstReport` (after `go` is set when it waits for
// one), then counts Run commands until Quit.
class CountingThread : public QorThread {
public:
    // firstReport is the state the worker announces once it is running. With waitForGo set, it
    // holds that announcement until go() is called, which lets a test make the start wait for a
    // report that is late.
    explicit CountingThread(QorThreadState firstReport = QorThreadStateReady, bool waitForGo = false)
        : _firstReport(firstReport), _waitForGo(waitForGo) {}
    // The worker is joined before its events are closed, because threadMain may still be blocked
    // on _go or _actionGate when the object is destroyed.
    ~CountingThread() override {
        stopAndJoin();
        win::CloseHandle(_go);
        win::CloseHandle(_actionGate);
        win::CloseHandle(_actionStarted);
    }

    // Each command is counted, then cleared, and only then is Ready reported. Because of that
    // order, a caller that wakes on Ready already sees QorThreadCommandNone.
    void threadMain() override {
        if (_waitForGo) win::WaitForSingleObject(_go, win::INFINITE);
        setThreadStateAndWake(_firstReport);
        // The loop ends on Quit or on -1 from the wait, and every other command counts as one run.
        for (std::int32_t c = waitForThreadCommandChange(); c != QorThreadCommandQuit && c != -1;
             c = waitForThreadCommandChange()) {
            // When holdActions is set, the worker signals that an action has started and then
            // blocks until the gate opens. This keeps it Busy for as long as the test needs.
            if (holdActions) {
                win::SetEvent(_actionStarted);
                win::WaitForSingleObject(_actionGate, win::INFINITE);
            }
            ++runs;
            clearThreadCommand();
            setThreadStateAndWake(QorThreadStateReady);
        }
        // ended is set only after the command loop has exited, so a true value proves the worker
        // saw the stop.
        ended = true;
    }

    void go() { win::SetEvent(_go); }
    void openActionGate() { win::SetEvent(_actionGate); }
    // The 5000 ms bound makes a worker that never starts its action fail the test instead of
    // hanging it.
    bool waitForActionStart() { return win::WaitForSingleObject(_actionStarted, 5000) == win::WAIT_OBJECT_0; }

    std::atomic<int> runs{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> holdActions{false};

private:
    const QorThreadState _firstReport;
    const bool _waitForGo;
    // _go is manual-reset (second argument TRUE), so it stays signalled once set. _actionGate and
    // _actionStarted auto-reset, so each signal releases one wait.
    win::HANDLE _go = win::CreateEventW(nullptr, win::TRUE, win::FALSE, nullptr);
    win::HANDLE _actionGate = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
    win::HANDLE _actionStarted = win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr);
};

// Each test starts from a reset desktop. TearDown also removes any message pump, so a pump
// installed by one test cannot run in the next.
class QorThreadTest : public ::testing::Test {
protected:
    void SetUp() override { win::resetDesktop(); }
    void TearDown() override {
        QorThread::setMessagePump(nullptr);
        win::resetDesktop();
    }
};

TEST_F(QorThreadTest, ReadyWorkerRunsCommandsAndEndsOnQuit) {
    CountingThread worker;
    ASSERT_EQ(worker.startThread(), QorThreadStateReady);
    ASSERT_NE(worker.thread(), nullptr);
    for (int i = 0; i < 3; ++i) {
        worker.runThread();
        ASSERT_EQ(worker.waitForThreadStateChange(5000), QorThreadStateReady);
        // The worker clears the command before it reports Ready, so the hand-off slot is empty
        // again before the next runThread.
        EXPECT_EQ(worker.command(), QorThreadCommandNone);
    }
    EXPECT_EQ(worker.runs.load(), 3);

    worker.shutdownThread();
    // shutdownThread leaves Quit in the command slot, and joinThread then waits for the worker and
    // drops its thread handle.
    EXPECT_EQ(worker.command(), QorThreadCommandQuit);
    worker.joinThread();
    EXPECT_TRUE(worker.ended);
    EXPECT_EQ(worker.thread(), nullptr);
    EXPECT_EQ(worker.runs.load(), 3);
}

TEST_F(QorThreadTest, FirstReportIsTheAnswerOfTheStart) {
    CountingThread failing(QorThreadStateError);
    EXPECT_EQ(failing.startThread(), QorThreadStateError);
}

TEST_F(QorThreadTest, WaitForStateTimesOutWithoutAReport) {
    CountingThread worker;
    ASSERT_EQ(worker.startThread(), QorThreadStateReady);
    // After the start, no command is issued, so no further report comes and a 10 ms wait answers
    // TimedOut.
    EXPECT_EQ(worker.waitForThreadStateChange(10), QorThreadStateTimedOut);
}

// The start's limit is counted in whole seconds of the desktop clock: at 10.999999 s after the start
// second the wait goes on; once the clock reads start + 11 s it answers TimedOut. Messages are
// pumped after each 250 ms slice that ran out.
int gPumps = 0;

// The first pump moves the clock to 10.999999 s past the start second, so the wait continues. The
// second pump moves it to exactly 11 s, which ends the start with TimedOut, so two pumps are
// expected.
void pumpAndMoveClock() {
    ++gPumps;
    win::setDesktopClock(gPumps == 1 ? (kStartSecond + 11) * kSecond - 1 : (kStartSecond + 11) * kSecond);
}

TEST_F(QorThreadTest, SilentWorkerTimesOutAfterTenWholeSecondsOfTheClock) {
    win::setDesktopClock(kStartSecond * kSecond);
    gPumps = 0;
    QorThread::setMessagePump(pumpAndMoveClock);
    CountingThread silent(QorThreadStateReady, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(silent.startThread(), QorThreadStateTimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3 * 250ms);
    EXPECT_EQ(gPumps, 2);
    // The worker is still held at _go and has never reported, so the state left by the start is
    // Busy.
    EXPECT_EQ(silent.state(), QorThreadStateBusy);

    silent.go();  // a late report; the stop that follows still reaches the worker
    silent.shutdownThread();
    silent.joinThread();
    EXPECT_TRUE(silent.ended);
}

TEST_F(QorThreadTest, QuitHandedToABusyWorkerIsKeptUntilItsActionEnds) {
    CountingThread worker;
    ASSERT_EQ(worker.startThread(), QorThreadStateReady);
    worker.holdActions = true;
    worker.runThread();
    ASSERT_TRUE(worker.waitForActionStart());
    // Quit is handed over while the worker is inside its first action. The worker is still Busy,
    // and after the gate opens it finishes that run and then sees Quit, so runs stays 1.
    worker.shutdownThread();
    EXPECT_EQ(worker.state(), QorThreadStateBusy);
    worker.openActionGate();
    worker.joinThread();
    EXPECT_TRUE(worker.ended);
    EXPECT_EQ(worker.runs.load(), 1);
}

TEST_F(QorThreadTest, DestructorStopsAndJoinsARunningWorker) {
    // The handle count rises with the worker's thread and events. After delete it must return to
    // the earlier value, which shows the destructor closed all of them.
    const unsigned long handlesBefore = win::openHandleCount();
    auto* worker = new CountingThread;
    ASSERT_EQ(worker->startThread(), QorThreadStateReady);
    EXPECT_GT(win::openHandleCount(), handlesBefore);
    delete worker;
    EXPECT_EQ(win::openHandleCount(), handlesBefore) << "thread and events closed";
}

// A null object passed to the start callback returns 0 and starts nothing.
TEST_F(QorThreadTest, StartCallbackWithoutAnObjectRunsNothing) { EXPECT_EQ(qorThreadStartCallback(nullptr), 0u); }

}  // namespace
