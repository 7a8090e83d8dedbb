// Internal to the stand-in: the objects behind handles and the one lock that every wait, signal and
// ownership change goes through.
#pragma once

#include "win/WinTypes.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace win::detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Called with the kernel lock held: takes the object for the thread when it is signalled,
    // leaving the wait's answer in outcome.
    virtual bool tryAcquire(DWORD threadId, DWORD& outcome) = 0;
    // Called without the lock once a wait on the object succeeded.
    virtual void afterWait() {}
    // Objects that wait by means of their own (a descriptor) answer the whole wait here, without the
    // kernel lock, and return true; the others return false.
    virtual bool ownWait(DWORD /*milliseconds*/, DWORD& /*outcome*/) { return false; }

    // Kernel lock held for both. Only the threads waiting on this object wake when it may have
    // become signalled: a release elsewhere never wakes them.
    void wakeWaiters() {
        if (_waiters != 0) _signal.notify_all();
    }
    // Waits until woken or the deadline (none for INFINITE); false when the deadline passed.
    bool waitForSignal(std::unique_lock<std::mutex>& lock, bool forever,
                       std::chrono::steady_clock::time_point deadline) {
        ++_waiters;
        bool woken = true;
        if (forever) _signal.wait(lock);
        else woken = _signal.wait_until(lock, deadline) == std::cv_status::no_timeout;
        --_waiters;
        return woken;
    }

private:
    std::condition_variable _signal;
    unsigned _waiters = 0;
};

std::mutex& kernelLock();

HANDLE insertHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle (the pseudo handle of the current thread included); null when invalid.
std::shared_ptr<KernelObject> objectFromHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> objectFromHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(objectFromHandle(handle));
}

// The calling thread's id and thread object (made on first use for threads the stand-in did not start).
DWORD currentThreadId();
std::shared_ptr<KernelObject> currentThreadObject();

// Every mutex the thread owns becomes abandoned; called as a thread ends.
void abandonMutexesOwnedBy(DWORD threadId);
// Drops the thread's message queue; called as a thread ends.
void dropMessageQueue(DWORD threadId);

// Desktop reset of each part.
void resetMutexRegistry();
void resetMessageQueues();

}  // namespace win::detail

namespace win::detail {
// Whether a thread of that id exists and has not ended.
bool threadIsAlive(DWORD threadId);
}  // namespace win::detail
