/*
 * Gives every thread a reference-counted kernel object with its own id, made lazily for threads
 * started elsewhere and up front by _beginthreadex. A thread-local record holds the object, and
 * its destructor runs endThread: the thread's mutexes are abandoned, its message queue dropped,
 * its live entry removed, and it is marked finished so waits on it succeed. A successful wait also
 * joins the pthread.
 */
#include "win/WinThread.h"

#include "win/KernelObjects.h"
#include "win/WinHandles.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <unordered_map>

namespace win {
namespace {

// Ids start at 1 because 0 means no owner in mutex state.
std::atomic<DWORD> gNextThreadId{1};

class ThreadObject : public detail::KernelObject {
public:
    explicit ThreadObject(DWORD id) : _id(id) {}
    ~ThreadObject() override {
        // A pthread never joined is detached so its resources are freed when it ends.
        if (_hasNative && !_joined) pthread_detach(_native);
    }

    DWORD id() const { return _id; }

    bool tryAcquire(DWORD, DWORD& outcome) override {
        if (!_finished) return false;
        outcome = WAIT_OBJECT_0;
        return true;
    }

    // A successful wait means the thread is finished, so the join only waits out its last
    // teardown.
    void afterWait() override { join(); }

    // Kernel lock held.
    DWORD exitCode() const { return _finished ? _exitCode : STILL_ACTIVE; }
    void markFinished() {
        _finished = true;
        // The routine's answer shows only from here; until then exitCode reports STILL_ACTIVE.
        _exitCode = _routineExitCode;
    }

    void setRoutineExitCode(DWORD code) { _routineExitCode = code; }

    int start(std::size_t stackSize, void* (*entry)(void*), void* argument) {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        // Held across pthread_create so join cannot read _native before it is written.
        std::lock_guard guard(_joinLock);
        const int result = pthread_create(&_native, &attributes, entry, argument);
        pthread_attr_destroy(&attributes);
        _hasNative = result == 0;
        return result;
    }

private:
    void join() {
        std::lock_guard guard(_joinLock);
        // A thread waiting on itself never joins itself, and a second join is skipped.
        if (!_hasNative || _joined || pthread_equal(_native, pthread_self())) return;
        pthread_join(_native, nullptr);
        _joined = true;
    }

    const DWORD _id;
    bool _finished = false;
    DWORD _exitCode = STILL_ACTIVE;
    DWORD _routineExitCode = 0;
    std::mutex _joinLock;
    pthread_t _native{};
    bool _hasNative = false;
    bool _joined = false;
};

// Threads that have not ended, by id; kernel lock held.
std::unordered_map<DWORD, ThreadObject*>& liveThreads() {
    static auto* threads = new std::unordered_map<DWORD, ThreadObject*>;
    return *threads;
}

std::shared_ptr<ThreadObject> newThreadObject() {
    auto object = std::make_shared<ThreadObject>(gNextThreadId.fetch_add(1));
    std::lock_guard guard(detail::kernelLock());
    liveThreads().emplace(object->id(), object.get());
    return object;
}

void endThread(ThreadObject& object) {
    // Mutexes are abandoned and the queue dropped before the thread is marked finished, so a
    // waiter woken by its end already finds them free.
    detail::abandonMutexesOwnedBy(object.id());
    detail::dropMessageQueue(object.id());
    std::lock_guard guard(detail::kernelLock());
    liveThreads().erase(object.id());
    object.markFinished();
    object.wakeWaiters();
}

// The calling thread's object; its destructor runs as the thread ends.
struct ThreadRecord {
    std::shared_ptr<ThreadObject> object;
    ~ThreadRecord() {
        if (object) endThread(*object);
    }
};

thread_local ThreadRecord tRecord;

ThreadObject& currentThread() {
    // Threads not started by _beginthreadex, such as the main thread, get their object and id on
    // first use.
    if (!tRecord.object) tRecord.object = newThreadObject();
    return *tRecord.object;
}

struct StartInfo {
    std::shared_ptr<ThreadObject> object;
    ThreadStartRoutine routine;
    void* argument;
};

void* threadEntry(void* raw) {
    auto* info = static_cast<StartInfo*>(raw);
    // Once the object is in the thread-local record, endThread runs when this thread's
    // thread-locals are destroyed.
    tRecord.object = std::move(info->object);
    const ThreadStartRoutine routine = info->routine;
    void* const argument = info->argument;
    delete info;
    const unsigned exitCode = routine(argument);
    std::lock_guard guard(detail::kernelLock());
    tRecord.object->setRoutineExitCode(exitCode);
    return nullptr;
}

}  // namespace

namespace detail {

DWORD currentThreadId() { return currentThread().id(); }

std::shared_ptr<KernelObject> currentThreadObject() {
    currentThread();
    return tRecord.object;
}

bool threadIsAlive(DWORD threadId) {
    std::lock_guard guard(kernelLock());
    return liveThreads().count(threadId) != 0;
}

}  // namespace detail

std::uintptr_t _beginthreadex(void*, unsigned stackSize, ThreadStartRoutine routine, void* argument,
                              unsigned initFlag, unsigned* threadId) {
    // Any nonzero initFlag fails with EINVAL; threads always start running.
    if (routine == nullptr || initFlag != 0) {
        errno = EINVAL;
        return 0;
    }
    auto object = newThreadObject();
    const DWORD id = object->id();
    HANDLE handle = detail::insertHandle(object);
    auto* info = new StartInfo{object, routine, argument};
    const std::size_t stack =
        std::max<std::size_t>({stackSize, kMinimumThreadStackSize, static_cast<std::size_t>(PTHREAD_STACK_MIN)});
    const int result = object->start(stack, threadEntry, info);
    if (result != 0) {
        // On failure the start info, live entry and handle are undone, and the pthread error
        // becomes errno.
        delete info;
        {
            std::lock_guard guard(detail::kernelLock());
            liveThreads().erase(id);
        }
        CloseHandle(handle);
        errno = result;
        return 0;
    }
    if (threadId != nullptr) *threadId = id;
    return reinterpret_cast<std::uintptr_t>(handle);
}

DWORD GetCurrentThreadId() { return detail::currentThreadId(); }

// Pseudo handle for the calling thread; DuplicateHandle turns it into a real one.
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2)); }

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    const auto object = detail::objectFromHandleAs<ThreadObject>(thread);
    if (!object || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(detail::kernelLock());
    *exitCode = object->exitCode();
    return TRUE;
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace win
