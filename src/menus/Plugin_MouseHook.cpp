/*
 * Keeps a mouse hook on the calling thread that records the button, screen point and whole-second
 * time of each button message, and answers queries from those shared globals. Until
 * installMouseHandler succeeds and a button message arrives, the queries answer zeros.
 * defaultMousePoint compares a note taken when a call starts with the recorded click time to
 * choose the click point or the noted cursor position.
 */
#include "menus/Plugin_MouseHook.h"

#include "values/QorDateTime.h"
#include "win/InputState.h"
#include "win/MouseHook.h"
#include "win/WinModules.h"
#include "win/WinThread.h"

namespace {

// Written only by the hook procedure (and the clear) on the host's thread.
win::HHOOK _mouseEventHook = nullptr;
// Keeps its value across messages that carry no button.
int32_t _lastMouseButton = 0;
bool _lastWasRightClick = false;
int32_t _lastMouseClickX = 0;
int32_t _lastMouseClickY = 0;
uint32_t _lastMouseClickTime = 0;

constexpr uint32_t kClickStaysDefaultSeconds = 2;

// The button a mouse message records, 0 for messages that record nothing.
int32_t buttonOfMessage(uint64_t message) {
    // A press and its release map to the same button, so the release overwrites the press's point
    // and time.
    switch (message) {
        case win::WM_LBUTTONDOWN:
        case win::WM_LBUTTONUP: return 1;
        case win::WM_RBUTTONDOWN:
        case win::WM_RBUTTONUP: return 2;
        case win::WM_MBUTTONDOWN:
        case win::WM_MBUTTONUP: return 3;
        default: return 0;
    }
}

void store(int32_t* out, int32_t value) {
    if (out != nullptr) *out = value;
}

}  // namespace

void installMouseHandler() {
    if (_mouseEventHook != nullptr) return;
    // The hook is set for the current thread only, so it sees mouse messages for that thread
    // alone.
    const win::HMODULE module = win::GetModuleHandleW(L"Mir_Vel_WIN.fmx64");
    _mouseEventHook = win::SetWindowsHookExW(win::WH_MOUSE, &mouseEventCallback,
                                             module, win::GetCurrentThreadId());
}

void removeMouseHandler() {
    if (_mouseEventHook == nullptr) return;
    win::UnhookWindowsHookEx(_mouseEventHook);
    _mouseEventHook = nullptr;
}

bool mouseHandlerInstalled() { return _mouseEventHook != nullptr; }

extern "C" int64_t mouseEventCallback(int32_t nCode, uint64_t wParam, int64_t lParam) {
    // A negative code must go to the next hook unprocessed.
    if (nCode < 0) return win::CallNextHookEx(_mouseEventHook, nCode, wParam, lParam);
    _lastWasRightClick = false;
    const int32_t button = buttonOfMessage(wParam);
    if (button != 0) {
        _lastMouseButton = button;
        _lastWasRightClick = button == 2;
        // When the pointer is null the previous point stays, while the button and the time still
        // update.
        const auto* details = reinterpret_cast<const win::MOUSEHOOKSTRUCT*>(lParam);
        if (details != nullptr) {
            _lastMouseClickX = details->pt.x;
            _lastMouseClickY = details->pt.y;
        }
        _lastMouseClickTime = QorDateTime().seconds();
    }
    return win::CallNextHookEx(_mouseEventHook, nCode, wParam, lParam);
}

void currentMouseLocation(int32_t* x, int32_t* y) {
    win::POINT cursor;
    win::GetCursorPos(&cursor);
    store(x, cursor.x);
    store(y, cursor.y);
}

void lastMouseClickLocation(int32_t* x, int32_t* y) {
    store(x, _lastMouseClickX);
    store(y, _lastMouseClickY);
}

void clearLastMouseClickLocation() {
    _lastMouseClickX = 0;
    _lastMouseClickY = 0;
}

uint32_t lastMouseClickTime() { return _lastMouseClickTime; }

int32_t lastMouseButton() { return _lastMouseButton; }

void clickMouse() {}

MousePositionNote noteMousePosition() {
    MousePositionNote note;
    currentMouseLocation(&note.cursorX, &note.cursorY);
    note.seconds = QorDateTime().seconds();
    return note;
}

void defaultMousePoint(const MousePositionNote& note, int32_t* x, int32_t* y) {
    // Example: for a click recorded at second 100, a note taken at 100 or 101 gets the click
    // point; a note at 102 fails 102 < 102 and gets the noted cursor.
    if (note.seconds < static_cast<uint32_t>(_lastMouseClickTime + kClickStaysDefaultSeconds)) {
        lastMouseClickLocation(x, y);
    } else {
        store(x, note.cursorX);
        store(y, note.cursorY);
    }
}
