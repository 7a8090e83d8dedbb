// Internal to the stand-in: the objects behind handles and the one lock that every wait, signal and
// ownership change goes through.
#pragma once

#include "win/WinTypes.h"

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
};

std::mutex& kernelLock();
// Notified (all waiters) whenever an object may have become signalled.
std::condition_variable& kernelSignal();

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
