/*
 * Maps handle values to shared kernel objects in one process-wide table, and runs
 * WaitForSingleObject over them. An object that waits by its own means answers the whole wait; any
 * other is tried with tryAcquire under the kernel lock and slept on with waitForSignal between
 * tries. The current-thread pseudo handle is resolved on each call, and the current-process one is
 * accepted only by DuplicateHandle.
 */
#include "win/WinHandles.h"

#include "win/KernelObjects.h"
#include "win/WinThread.h"

#include <unordered_map>

namespace win {
namespace {

const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));
constexpr std::uintptr_t kHandleStep = 4;

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<detail::KernelObject>> objects;
    std::uintptr_t next = 0x1000;
};

// Never destroyed: threads may still close handles while the process exits.
HandleTable& handleTable() {
    static auto* table = new HandleTable;
    return *table;
}

// Per thread, so one thread's failure never changes what another thread reads.
thread_local DWORD tLastError = ERROR_SUCCESS;

}  // namespace

namespace detail {

std::mutex& kernelLock() {
    // Never freed, like the handle table.
    static auto* lock = new std::mutex;
    return *lock;
}

HANDLE insertHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = handleTable();
    std::lock_guard guard(table.lock);
    const std::uintptr_t value = table.next;
    // Values only grow, so a closed handle's value is not handed to a later object.
    table.next += kHandleStep;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> objectFromHandle(HANDLE handle) {
    // Not stored in the table: each thread gets its own thread object.
    if (handle == kCurrentThread) return currentThreadObject();
    HandleTable& table = handleTable();
    std::lock_guard guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    // The copied shared pointer keeps the object alive through a concurrent CloseHandle.
    return found == table.objects.end() ? nullptr : found->second;
}

}  // namespace detail

DWORD GetLastError() { return tLastError; }

void SetLastError(DWORD errorCode) { tLastError = errorCode; }

HANDLE GetCurrentProcess() { return kCurrentProcess; }

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    const auto object = detail::objectFromHandle(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    DWORD own = WAIT_TIMEOUT;
    // Change notifications answer here and never take the kernel lock.
    if (object->ownWait(milliseconds, own)) return own;
    const DWORD threadId = detail::currentThreadId();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    DWORD outcome = WAIT_TIMEOUT;
    {
        std::unique_lock lock(detail::kernelLock());
        // Being woken does not mean the object was taken: every waiter wakes, and one of them may
        // take an auto-reset event first, so the loop tries again.
        while (!object->tryAcquire(threadId, outcome)) {
            if (!object->waitForSignal(lock, milliseconds == INFINITE, deadline)) {
                // One last try after the deadline, so a signal given just as the wait timed out
                // still counts.
                if (!object->tryAcquire(threadId, outcome)) return WAIT_TIMEOUT;
                break;
            }
        }
    }
    object->afterWait();
    return outcome;
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<detail::KernelObject> released;  // destroyed outside the table's lock
    HandleTable& table = handleTable();
    std::lock_guard guard(table.lock);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    released = std::move(found->second);
    table.objects.erase(found);
    return TRUE;
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE sourceHandle, HANDLE targetProcess, HANDLE* targetHandle,
                     DWORD /*desiredAccess*/, BOOL /*inheritHandle*/, DWORD options) {
    if (sourceProcess != kCurrentProcess || targetProcess != kCurrentProcess || targetHandle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = detail::objectFromHandle(sourceHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *targetHandle = detail::insertHandle(std::move(object));
    // The thread pseudo handle is never in the table, so it is not closed.
    if ((options & DUPLICATE_CLOSE_SOURCE) != 0 && sourceHandle != kCurrentThread) CloseHandle(sourceHandle);
    return TRUE;
}

unsigned long openHandleCount() {
    HandleTable& table = handleTable();
    std::lock_guard guard(table.lock);
    return static_cast<unsigned long>(table.objects.size());
}

}  // namespace win
