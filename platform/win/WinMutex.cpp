/*
 * Implements mutexes as kernel objects holding an owning thread id, a recursion count and an
 * abandoned flag, all changed under the kernel lock. CreateMutexW reuses a live mutex from the
 * name table or makes a new one. Every mutex is also listed weakly, so abandonMutexesOwnedBy can
 * reach it when a thread ends. The registry holds only weak references, so a mutex lives only
 * while a handle keeps it.
 */
#include "win/WinMutex.h"

#include "win/KernelObjects.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace win {
namespace {

class MutexObject : public detail::KernelObject {
public:
    bool tryAcquire(DWORD threadId, DWORD& outcome) override {
        // Owner 0 means unowned, which holds because thread ids are handed out from 1. A repeat
        // wait by the owner only counts up.
        if (_owner == threadId) {
            ++_count;
            outcome = WAIT_OBJECT_0;
            return true;
        }
        if (_owner != 0) return false;
        _owner = threadId;
        _count = 1;
        // Only the first taker after an abandonment sees WAIT_ABANDONED; the flag is cleared as it
        // is taken.
        outcome = _abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
        _abandoned = false;
        return true;
    }

    // Kernel lock held for all three.
    void takeInitialOwnership(DWORD threadId) {
        _owner = threadId;
        _count = 1;
    }

    bool release(DWORD threadId) {
        if (_owner != threadId) return false;
        if (--_count == 0) {
            _owner = 0;
            // Waiters wake only when the last nested acquisition is released.
            wakeWaiters();
        }
        return true;
    }

    bool abandonIfOwnedBy(DWORD threadId) {
        if (_owner != threadId) return false;
        _owner = 0;
        _count = 0;
        _abandoned = true;
        wakeWaiters();
        return true;
    }

private:
    DWORD _owner = 0;
    unsigned long _count = 0;
    bool _abandoned = false;
};

// Kernel lock held.
struct MutexRegistry {
    std::unordered_map<std::wstring, std::weak_ptr<MutexObject>> named;
    std::vector<std::weak_ptr<MutexObject>> all;

    void forget(const std::weak_ptr<MutexObject>& mutex) {
        // Expired entries are pruned on each insertion, so the list grows only with live mutexes.
        std::erase_if(all, [](const auto& entry) { return entry.expired(); });
        all.push_back(mutex);
    }
};

MutexRegistry& registry() {
    static auto* mutexes = new MutexRegistry;
    return *mutexes;
}

}  // namespace

namespace detail {

void abandonMutexesOwnedBy(DWORD threadId) {
    std::lock_guard guard(kernelLock());
    for (const auto& entry : registry().all) {
        if (const auto mutex = entry.lock()) mutex->abandonIfOwnedBy(threadId);
    }
}

void resetMutexRegistry() {
    std::lock_guard guard(kernelLock());
    // Only the name table is cleared; the weak list prunes itself as mutexes expire.
    registry().named.clear();
}

}  // namespace detail

HANDLE CreateMutexW(SECURITY_ATTRIBUTES*, BOOL initialOwner, LPCWSTR name) {
    const DWORD threadId = detail::currentThreadId();
    const bool named = name != nullptr && *name != L'\0';
    std::lock_guard guard(detail::kernelLock());
    if (named) {
        const auto found = registry().named.find(name);
        if (found != registry().named.end()) {
            // A name whose mutex has expired falls through and is bound to a new mutex below.
            if (auto existing = found->second.lock()) {
                SetLastError(ERROR_ALREADY_EXISTS);
                return detail::insertHandle(std::move(existing));
            }
        }
    }
    auto mutex = std::make_shared<MutexObject>();
    if (initialOwner) mutex->takeInitialOwnership(threadId);
    if (named) registry().named[name] = mutex;
    registry().forget(mutex);
    SetLastError(ERROR_SUCCESS);
    return detail::insertHandle(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE mutex) {
    const auto object = detail::objectFromHandleAs<MutexObject>(mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const DWORD threadId = detail::currentThreadId();
    std::lock_guard guard(detail::kernelLock());
    if (!object->release(threadId)) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

}  // namespace win
