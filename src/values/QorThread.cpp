/*
 * Implements a worker thread's hand-offs on two auto-reset events. startThread launches the native
 * thread through qorThreadStartCallback and waits in slices, running the message pump between
 * them, until the state event is signalled or the start limit passes. runThread and shutdownThread
 * set a command and signal the command event. The worker waits in waitForThreadCommandChange and
 * reports through setThreadStateAndWake.
 */
#include "values/QorThread.h"

#include "values/QorDateTime.h"
#include "win/WinEvent.h"
#include "win/WinHandles.h"
#include "win/WinThread.h"

namespace {

// One pump serves every QorThread in the process; it is atomic, so a pump set on one thread is
// read whole by startThread on another.
std::atomic<QorThread::MessagePump> gMessagePump{nullptr};

// The event is auto-reset and starts unsignalled, so each wait consumes one signal. A failed
// creation leaves the handle null, which the destructor skips.
win::HANDLE newAutoResetEvent() { return win::CreateEventW(nullptr, win::FALSE, win::FALSE, nullptr); }

std::uint32_t currentSeconds() { return QorDateTime().seconds(); }

}  // namespace

QorThread::QorThread() : _commandEvent(newAutoResetEvent()), _stateEvent(newAutoResetEvent()) {}

QorThread::~QorThread() {
    stopAndJoin();
    if (_commandEvent != nullptr) win::CloseHandle(_commandEvent);
    if (_stateEvent != nullptr) win::CloseHandle(_stateEvent);
}

void QorThread::setThread(win::HANDLE newThread) { _thread = newThread; }
win::HANDLE QorThread::thread() const { return _thread; }
void QorThread::setCommand(QorThreadCommand newCommand) { _command = newCommand; }
QorThreadCommand QorThread::command() const { return _command; }
void QorThread::setState(QorThreadState newState) { _state = newState; }
QorThreadState QorThread::state() const { return _state; }

void QorThread::clear() {
    setCommand(QorThreadCommandNone);
    setState(QorThreadStateReady);
}

void QorThread::threadMain() {}

QorThreadState QorThread::startThread() {
    clear();
    setState(QorThreadStateBusy);
    const std::uintptr_t handle = win::_beginthreadex(nullptr, kStackSize, qorThreadStartCallback, this, 0, nullptr);
    // On failure no handle is stored, so joinThread and the destructor find nothing to wait for.
    if (handle == 0) return QorThreadStateError;
    setThread(reinterpret_cast<win::HANDLE>(handle));

    // The deadline has whole-second resolution and the test is strictly greater: started at second
    // 100, the wait gives up at the first slice that reads 111 or later.
    const std::uint32_t deadline = currentSeconds() + kStartLimitSeconds;
    for (;;) {
        const win::DWORD outcome = win::WaitForSingleObject(_stateEvent, kStartSliceMsec);
        if (outcome == win::WAIT_OBJECT_0) return state();
        if (outcome != win::WAIT_TIMEOUT) return QorThreadStateError;
        if (currentSeconds() > deadline) return QorThreadStateTimedOut;
        if (const MessagePump pump = gMessagePump) pump();
    }
}

void QorThread::runThread() {
    setState(QorThreadStateBusy);
    setCommand(QorThreadCommandRun);
    win::SetEvent(_commandEvent);
}

QorThreadState QorThread::waitForThreadStateChange(std::uint32_t msec) {
    switch (win::WaitForSingleObject(_stateEvent, msec)) {
        case win::WAIT_OBJECT_0:
            return state();
        case win::WAIT_TIMEOUT:
            return QorThreadStateTimedOut;
        default:
            return QorThreadStateError;
    }
}

// A busy worker is not ended forcibly: the Quit stays pending (clearThreadCommand keeps it) and the
// worker leaves its loop once its action is done.
void QorThread::shutdownThread() {
    setCommand(QorThreadCommandQuit);
    win::SetEvent(_commandEvent);
}

void QorThread::joinThread() {
    const win::HANDLE running = thread();
    if (running == nullptr) return;
    win::WaitForSingleObject(running, win::INFINITE);
    win::CloseHandle(running);
    // The handle is cleared after closing, so a later stopAndJoin or the destructor neither waits
    // on it nor closes it again.
    setThread(nullptr);
}

void QorThread::stopAndJoin() {
    if (thread() == nullptr) return;
    shutdownThread();
    joinThread();
}

std::int32_t QorThread::waitForThreadCommandChange() {
    // -1 lies outside the command values 0 to 2, so a failed wait cannot be mistaken for a
    // command.
    if (win::WaitForSingleObject(_commandEvent, win::INFINITE) != win::WAIT_OBJECT_0) return -1;
    return command();
}

void QorThread::setThreadStateAndWake(QorThreadState newState) {
    setState(newState);
    win::SetEvent(_stateEvent);
}

// Only a Run command is cleared, so that a Quit handed over while the worker was busy is not lost.
void QorThread::clearThreadCommand() {
    QorThreadCommand expected = QorThreadCommandRun;
    // The exchange is atomic: if Quit was written after the worker read Run, the comparison fails
    // and Quit stays.
    _command.compare_exchange_strong(expected, QorThreadCommandNone);
}

void QorThread::setMessagePump(MessagePump pump) { gMessagePump = pump; }

QorThread::MessagePump QorThread::messagePump() { return gMessagePump; }

unsigned qorThreadStartCallback(void* argument) {
    if (argument != nullptr) static_cast<QorThread*>(argument)->threadMain();
    return 0;
}
