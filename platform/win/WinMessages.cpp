/*
 * Keeps one message deque per thread id and a table of window procedures in a single desk guarded
 * by one mutex. Posting appends to the owning thread's deque, creating it on first use.
 * PeekMessageW scans the caller's deque front to back, TranslateMessage pushes a character message
 * to the front, and DispatchMessageW calls the window's procedure. A thread's deque is dropped
 * when it ends, and resetMessageQueues empties queues and windows together.
 */
#include "win/WinMessages.h"

#include "win/KernelObjects.h"
#include "win/WinThread.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace win {
namespace {

// Window filter that selects only messages posted with no window; matches compares against it by
// value.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));

struct WindowEntry {
    WindowProcedure procedure;
    DWORD ownerThread = 0;
};

struct MessageDesk {
    std::mutex lock;
    std::unordered_map<DWORD, std::deque<MSG>> queues;
    std::unordered_map<HWND, WindowEntry> windows;
};

MessageDesk& desk() {
    // Allocated once and never freed, so the desk stays usable from thread-local destructors such
    // as endThread while static objects are being destroyed at exit.
    static auto* messages = new MessageDesk;
    return *messages;
}

DWORD tickCount() {
    // Steady-clock milliseconds truncated to 32 bits, so the stamp wraps about every 49.7 days.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG posted;
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wParam;
    posted.lParam = lParam;
    posted.time = tickCount();
    return posted;
}

bool matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    // A null window matches everything, (HWND)-1 only thread messages, and any other value that
    // exact window. With both filters 0 every message passes; otherwise the range is inclusive,
    // e.g. WM_KEYFIRST..WM_KEYLAST (0x100..0x109) takes WM_CHAR (0x102).
    if (window == kThreadMessagesOnly && message.hwnd != nullptr) return false;
    if (window != nullptr && window != kThreadMessagesOnly && message.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// The character a key-down of this virtual key types; 0 for keys that type none.
WPARAM characterOfKey(WPARAM virtualKey) {
    constexpr WPARAM kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kEscape = 0x1B, kSpace = 0x20;
    // Letters come back lower case: 'A' (0x41) gives 'a' (0x61).
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    if (virtualKey == kBack || virtualKey == kTab || virtualKey == kReturn || virtualKey == kEscape ||
        virtualKey == kSpace)
        return virtualKey;
    return 0;
}

}  // namespace

namespace detail {

void dropMessageQueue(DWORD threadId) {
    std::lock_guard guard(desk().lock);
    desk().queues.erase(threadId);
}

void resetMessageQueues() {
    std::lock_guard guard(desk().lock);
    desk().queues.clear();
    desk().windows.clear();
}

}  // namespace detail

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // Liveness is checked under the kernel lock before the desk lock is taken; operator[] creates
    // the queue on the first post.
    if (!detail::threadIsAlive(threadId)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    std::lock_guard guard(desk().lock);
    desk().queues[threadId].push_back(makeMessage(nullptr, message, wParam, lParam));
    return TRUE;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    std::lock_guard guard(desk().lock);
    const auto found = desk().windows.find(window);
    if (found == desk().windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes to the thread that last registered the window's procedure, not to the caller.
    desk().queues[found->second.ownerThread].push_back(makeMessage(window, message, wParam, lParam));
    return TRUE;
}

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard guard(desk().lock);
    const auto queue = desk().queues.find(threadId);
    // A thread that never had anything posted has no deque yet, so the answer is FALSE with no
    // error set.
    if (queue == desk().queues.end()) return FALSE;
    auto& pending = queue->second;
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (!matches(*it, window, filterMin, filterMax)) continue;
        *message = *it;
        // The erase invalidates it, but the loop returns at once; the first match in posting order
        // wins.
        if ((removeFlags & PM_REMOVE) != 0) pending.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr) return FALSE;
    if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
    const WPARAM character = characterOfKey(message->wParam);
    if (character == 0) return FALSE;
    const UINT charMessage = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const DWORD threadId = GetCurrentThreadId();
    std::lock_guard guard(desk().lock);
    // At the front, so the next PeekMessageW sees the character before anything already waiting;
    // it always goes to the caller's queue.
    desk().queues[threadId].push_front(makeMessage(message->hwnd, charMessage, character, message->lParam));
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr || message->hwnd == nullptr) return 0;
    WindowProcedure procedure;
    {
        std::lock_guard guard(desk().lock);
        const auto found = desk().windows.find(message->hwnd);
        if (found == desk().windows.end()) return 0;
        procedure = found->second.procedure;
    }
    return procedure ? procedure(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}

void registerWindowProcedure(HWND window, WindowProcedure procedure) {
    const DWORD owner = GetCurrentThreadId();
    std::lock_guard guard(desk().lock);
    // Registering again replaces the procedure and moves the window's messages to the calling
    // thread.
    desk().windows[window] = WindowEntry{std::move(procedure), owner};
}

void unregisterWindowProcedure(HWND window) {
    std::lock_guard guard(desk().lock);
    desk().windows.erase(window);
}

std::size_t pendingMessageCount(DWORD threadId) {
    std::lock_guard guard(desk().lock);
    const auto queue = desk().queues.find(threadId);
    return queue == desk().queues.end() ? 0 : queue->second.size();
}

}  // namespace win
