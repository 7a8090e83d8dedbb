/*
 * Keeps every thread's mouse hooks in one mutex-guarded vector, newest first, so a thread's chain
 * is its hooks in vector order. SetWindowsHookExW puts a hook at the front and UnhookWindowsHookEx
 * removes it. deliverMouseMessage and CallNextHookEx both find the next procedure through
 * nextProcedure and call it only after the mutex is released, so a procedure may itself hook,
 * unhook or call the next hook without deadlocking.
 */
#include "win/MouseHook.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "win/Desktop.h"
#include "win/WinThread.h"

namespace win {
namespace {

struct Hook {
    HHOOK handle;
    DWORD threadId;
    HOOKPROC procedure;
};

std::mutex hooksMutex;
std::vector<Hook> hooks;  // newest first
// Starts at 1 and only grows, so no handle is null and an unhooked handle is never handed out
// again.
std::atomic<std::uintptr_t> nextHookNumber{1};

// The first hook of a thread's chain after `after` (from the start when null).
HOOKPROC nextProcedure(DWORD threadId, HHOOK after, HHOOK& outHandle) {
    std::lock_guard lock(hooksMutex);
    auto position = hooks.begin();
    if (after != nullptr) {
        position = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& hook) { return hook.handle == after; });
        // An unknown `after` ends the chain rather than restarting it.
        if (position == hooks.end()) return nullptr;
        ++position;
    }
    // Example: with hooks [C of thread 1, B of thread 2, A of thread 1], after C the search skips
    // B and answers A; after A it answers null.
    position = std::find_if(position, hooks.end(), [&](const Hook& hook) { return hook.threadId == threadId; });
    if (position == hooks.end()) return nullptr;
    outHandle = position->handle;
    return position->procedure;
}

DWORD threadOfHook(HHOOK hhk, bool& found) {
    std::lock_guard lock(hooksMutex);
    const auto position = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& hook) { return hook.handle == hhk; });
    found = position != hooks.end();
    return found ? position->threadId : 0;
}

// Joins the desktop's reset between tests.
const bool registeredReset = (addDesktopResetHook([] { resetMouseHooks(); }), true);

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HMODULE, DWORD dwThreadId) {
    if (idHook != WH_MOUSE || lpfn == nullptr || dwThreadId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Numbered before the lock is taken; the atomic keeps numbers unique across threads.
    const HHOOK handle = reinterpret_cast<HHOOK>(nextHookNumber.fetch_add(1));
    std::lock_guard lock(hooksMutex);
    hooks.insert(hooks.begin(), Hook{handle, dwThreadId, lpfn});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
    std::lock_guard lock(hooksMutex);
    const auto removed = std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& hook) { return hook.handle == hhk; });
    if (removed == hooks.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    hooks.erase(removed, hooks.end());
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
    bool found = false;
    const DWORD threadId = threadOfHook(hhk, found);
    // A handle already unhooked, or never made, answers 0 without calling anything.
    if (!found) return 0;
    HHOOK next = nullptr;
    const HOOKPROC procedure = nextProcedure(threadId, hhk, next);
    return procedure != nullptr ? procedure(nCode, wParam, lParam) : 0;
}

void deliverMouseMessage(UINT message, POINT screenPoint) {
    MOUSEHOOKSTRUCT details;
    details.pt = screenPoint;
    details.wHitTestCode = HTCLIENT;
    HHOOK first = nullptr;
    const HOOKPROC procedure = nextProcedure(GetCurrentThreadId(), nullptr, first);
    // details lives on this stack frame, so the pointer in lParam is valid only during the call.
    if (procedure != nullptr) procedure(HC_ACTION, message, reinterpret_cast<LPARAM>(&details));
}

std::size_t mouseHookCount(DWORD threadId) {
    std::lock_guard lock(hooksMutex);
    return static_cast<std::size_t>(
        std::count_if(hooks.begin(), hooks.end(), [&](const Hook& hook) { return hook.threadId == threadId; }));
}

void resetMouseHooks() {
    std::lock_guard lock(hooksMutex);
    hooks.clear();
}

}  // namespace win
