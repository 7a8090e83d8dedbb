// Base of a worker thread that is started once, reports its state back to the thread that started
// it, and then waits for commands.
//
// Two auto-reset events carry the hand-offs: the starting side sets `command` and signals the
// command event; the worker sets `state` and signals the state event. A derived class supplies the
// worker's body in threadMain().
//
// Choices of this build:
// - The worker gets a stack of kStackSize bytes (the platform gives at least 256 KB).
// - shutdownThread() never ends a thread forcibly: it always hands over Quit and wakes the worker.
//   joinThread() then waits for the worker to end; the destructor stops and joins a worker that is
//   still running, so the object always outlives its thread.
// - While startThread() waits, the calling thread's window messages are handled by the message pump
//   installed with setMessagePump (none by default).
#pragma once

#include "win/WinTypes.h"

#include <atomic>
#include <cstdint>

enum QorThreadState : std::int32_t {
    QorThreadStateError = -1,
    QorThreadStateReady = 0,
    QorThreadStateBusy = 1,
    QorThreadStateTimedOut = 2,
};

enum QorThreadCommand : std::int32_t {
    QorThreadCommandNone = 0,
    QorThreadCommandRun = 1,
    QorThreadCommandQuit = 2,
};

class QorThread {
public:
    static constexpr unsigned kStackSize = 1024 * 1024;
    static constexpr std::uint32_t kStartSliceMsec = 250;
    static constexpr std::uint32_t kStartLimitSeconds = 10;

    using MessagePump = void (*)();

    QorThread();
    QorThread(const QorThread&) = delete;
    QorThread& operator=(const QorThread&) = delete;

    virtual void setThread(win::HANDLE newThread);
    virtual win::HANDLE thread() const;
    virtual void setCommand(QorThreadCommand newCommand);
    virtual QorThreadCommand command() const;
    virtual void setState(QorThreadState newState);
    virtual QorThreadState state() const;
    virtual ~QorThread();
    virtual void clear();
    virtual void threadMain();

    // Starting side.
    QorThreadState startThread();
    void runThread();
    QorThreadState waitForThreadStateChange(std::uint32_t msec);
    void shutdownThread();
    // Waits until the worker has ended, then closes its handle; nothing when there is no thread.
    void joinThread();

    // Worker side. waitForThreadCommandChange answers the command, or -1 when the wait fails.
    std::int32_t waitForThreadCommandChange();
    void setThreadStateAndWake(QorThreadState newState);
    void clearThreadCommand();

    // The pump startThread runs between its wait slices; null runs none.
    static void setMessagePump(MessagePump pump);
    static MessagePump messagePump();

protected:
    // Hands Quit to a running worker and joins it; for destructors of derived classes.
    void stopAndJoin();

private:
    std::atomic<win::HANDLE> _thread{nullptr};
    std::atomic<QorThreadCommand> _command{QorThreadCommandNone};
    std::atomic<QorThreadState> _state{QorThreadStateReady};
    win::HANDLE _commandEvent = nullptr;
    win::HANDLE _stateEvent = nullptr;
};

// The native start routine: runs argument->threadMain() when the argument is not null; exit code 0.
unsigned qorThreadStartCallback(void* argument);
