/*
 * Keeps the host's window tree in process-wide state under one recursive mutex. windows owns every
 * record, topLevel lists the windows without a parent, each record lists its children, and a
 * handle is a record's address. Every lookup goes through recordOf, which skips destroyed records.
 * A destroyed handle is therefore refused until resetHostWindows frees all records. The
 * Win32-style getters only read this tree; the model functions build and change it.
 */
#include "win/HostWindows.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "win/Desktop.h"

namespace win {
namespace {

struct HostWindow {
    HWND parent = nullptr;
    std::wstring className;
    std::wstring title;
    RECT windowRect;
    POINT clientOrigin;
    int controlId = 0;
    std::optional<SCROLLINFO> scrollInfo;
    std::vector<HWND> children;
    bool destroyed = false;  // kept until reset, so that its address is never handed out again
};

std::recursive_mutex windowsMutex;
std::vector<std::unique_ptr<HostWindow>> windows;
std::vector<HWND> topLevel;
HWND activeWindow = nullptr;

// The handle is the record's own address cast to HWND, with no table of handles.
HWND handleOf(const HostWindow* window) { return reinterpret_cast<HWND>(const_cast<HostWindow*>(window)); }

// The record behind a handle; null (with ERROR_INVALID_WINDOW_HANDLE) for anything else.
HostWindow* recordOf(HWND handle) {
    // This is a linear search over every record, destroyed ones included, which it skips.
    for (const auto& window : windows) {
        if (!window->destroyed && handleOf(window.get()) == handle) return window.get();
    }
    // A null handle gives null without touching the last error.
    if (handle != nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

std::vector<HWND>* childrenOf(HWND parent) {
    // A null parent means the desktop, whose children are the top-level windows.
    if (parent == nullptr) return &topLevel;
    HostWindow* record = recordOf(parent);
    return record != nullptr ? &record->children : nullptr;
}

bool matches(const HostWindow& window, LPCWSTR className, LPCWSTR windowName) {
    return (className == nullptr || window.className == className) &&
           (windowName == nullptr || window.title == windowName);
}

void destroyTree(HWND handle) {
    HostWindow* record = recordOf(handle);
    if (record == nullptr) return;
    // Descendants are marked destroyed first, depth first. The active window is cleared if it lies
    // anywhere in the subtree.
    for (const HWND child : std::vector<HWND>(record->children)) destroyTree(child);
    if (activeWindow == handle) activeWindow = nullptr;
    record->children.clear();
    record->destroyed = true;
}

// Depth-first pre-order: each window is checked before its children, and its children before its
// later siblings.
HWND findByTitle(const std::vector<HWND>& list, const std::wstring& title) {
    for (const HWND handle : list) {
        const HostWindow* record = recordOf(handle);
        if (record == nullptr) continue;
        if (record->title == title) return handle;
        if (const HWND found = findByTitle(record->children, title)) return found;
    }
    return nullptr;
}

// Joins the desktop's reset between tests.
const bool registeredReset = (addDesktopResetHook([] { resetHostWindows(); }), true);

}  // namespace

HWND GetActiveWindow() {
    std::lock_guard lock(windowsMutex);
    return activeWindow;
}

HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
    std::lock_guard lock(windowsMutex);
    const std::vector<HWND>* children = childrenOf(parent);
    if (children == nullptr) return nullptr;
    auto position = children->begin();
    if (childAfter != nullptr) {
        position = std::find(children->begin(), children->end(), childAfter);
        if (position == children->end()) return nullptr;
        ++position;
    }
    for (; position != children->end(); ++position) {
        // Child lists hold only live windows: destroyHostWindow unlinks a window from its parent's
        // list, and destroyTree empties the destroyed windows' lists. recordOf therefore finds
        // each entry here.
        if (matches(*recordOf(*position), className, windowName)) return *position;
    }
    return nullptr;
}

int GetClassNameW(HWND window, LPWSTR className, int maxCount) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(window);
    if (record == nullptr || className == nullptr || maxCount <= 0) return 0;
    // For class "Edit" and maxCount 3, this copies "Ed" and a terminator and returns 2. A maxCount
    // of 0 or less writes nothing.
    const size_t count = std::min(record->className.size(), static_cast<size_t>(maxCount - 1));
    std::copy_n(record->className.begin(), count, className);
    className[count] = L'\0';
    return static_cast<int>(count);
}

HWND GetDlgItem(HWND dialog, int controlId) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(dialog);
    if (record == nullptr) return nullptr;
    for (const HWND child : record->children) {
        // Children are searched in creation order, so the first child with that id wins.
        if (recordOf(child)->controlId == controlId) return child;
    }
    return nullptr;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(window);
    if (record == nullptr || rect == nullptr) return FALSE;
    *rect = record->windowRect;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(window);
    if (record == nullptr || point == nullptr) return FALSE;
    // The client origin is added as an offset: point (5, 5) with origin (100, 40) becomes (105,
    // 45).
    point->x += record->clientOrigin.x;
    point->y += record->clientOrigin.y;
    return TRUE;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(window);
    if (record == nullptr) return FALSE;
    // These faults set ERROR_INVALID_PARAMETER. An unknown handle has already set
    // ERROR_INVALID_WINDOW_HANDLE in recordOf.
    if (info == nullptr || info->cbSize != sizeof(SCROLLINFO) || bar != SB_CTL || !record->scrollInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SCROLLINFO& stored = *record->scrollInfo;
    if (info->fMask & SIF_RANGE) {
        info->nMin = stored.nMin;
        info->nMax = stored.nMax;
    }
    if (info->fMask & SIF_PAGE) info->nPage = stored.nPage;
    if (info->fMask & SIF_POS) info->nPos = stored.nPos;
    // The track position is answered with the stored position; nothing tracks a drag.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = stored.nPos;
    return TRUE;
}

HWND createHostWindow(const HostWindowSpec& spec) {
    std::lock_guard lock(windowsMutex);
    // The parent must be live or null. Otherwise no window is made, and recordOf has set the last
    // error.
    std::vector<HWND>* siblings = childrenOf(spec.parent);
    if (siblings == nullptr) return nullptr;
    auto window = std::make_unique<HostWindow>();
    window->parent = spec.parent;
    window->className = spec.className;
    window->title = spec.title;
    window->windowRect = spec.windowRect;
    // When no origin is given, the default is the rectangle's top-left corner.
    window->clientOrigin = spec.clientOrigin.value_or(POINT{spec.windowRect.left, spec.windowRect.top});
    window->controlId = spec.controlId;
    const HWND handle = handleOf(window.get());
    windows.push_back(std::move(window));
    siblings->push_back(handle);
    return handle;
}

BOOL destroyHostWindow(HWND window) {
    std::lock_guard lock(windowsMutex);
    const HostWindow* record = recordOf(window);
    if (record == nullptr) return FALSE;
    // The window is unlinked from its parent's list first, so parent walks no longer see it. Its
    // record stays in windows, which keeps the address from being reused.
    if (std::vector<HWND>* siblings = childrenOf(record->parent)) std::erase(*siblings, window);
    destroyTree(window);
    return TRUE;
}

BOOL setHostScrollInfo(HWND window, int nMin, int nMax, UINT nPage, int nPos) {
    std::lock_guard lock(windowsMutex);
    HostWindow* record = recordOf(window);
    if (record == nullptr) return FALSE;
    SCROLLINFO info;
    info.cbSize = sizeof(SCROLLINFO);
    // Every field is stored. GetScrollInfo later picks fields by the caller's mask.
    info.fMask = SIF_ALL;
    info.nMin = nMin;
    info.nMax = nMax;
    info.nPage = nPage;
    info.nPos = nPos;
    info.nTrackPos = nPos;
    record->scrollInfo = info;
    return TRUE;
}

BOOL setActiveHostWindow(HWND window) {
    std::lock_guard lock(windowsMutex);
    // A null window is allowed and leaves no window active.
    if (window != nullptr && recordOf(window) == nullptr) return FALSE;
    activeWindow = window;
    return TRUE;
}

HWND findHostWindowByTitle(const std::wstring& title) {
    std::lock_guard lock(windowsMutex);
    return findByTitle(topLevel, title);
}

void resetHostWindows() {
    std::lock_guard lock(windowsMutex);
    activeWindow = nullptr;
    topLevel.clear();
    // Freeing the records makes old handles unknown. A window created afterwards may then get an
    // address an old handle had.
    windows.clear();
}

}  // namespace win
