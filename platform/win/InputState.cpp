/*
 * Holds the simulated cursor position and the set of held virtual keys under one mutex.
 * GetCursorPos and GetKeyState read them, and tests set them directly or through clickMouseButton,
 * which also sends button messages to the mouse hook. The desktop reset hook clears both.
 */
#include "win/InputState.h"

#include <mutex>
#include <set>

#include "win/Desktop.h"
#include "win/MouseHook.h"

namespace win {
namespace {

std::mutex inputMutex;
POINT cursor;
std::set<int> keysDown;

struct ButtonMessages {
    int virtualKey;
    UINT down;
    UINT up;
};

ButtonMessages messagesOf(MouseButton button) {
    switch (button) {
        case MouseButton::Right: return {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP};
        case MouseButton::Middle: return {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP};
        case MouseButton::Left: break;
    }
    // MouseButton::Left, and any value not listed in the switch, maps to the left button.
    return {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP};
}

// Joins the desktop's reset between tests.
const bool registeredReset = (addDesktopResetHook([] { resetInputState(); }), true);

}  // namespace

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(inputMutex);
    *point = cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    std::lock_guard lock(inputMutex);
    cursor = POINT{x, y};
    return TRUE;
}

SHORT GetKeyState(int virtualKey) {
    std::lock_guard lock(inputMutex);
    // Only the high "down" bit is reported. No toggle bit is kept, and a key never set reads 0.
    return keysDown.contains(virtualKey) ? static_cast<SHORT>(0x8000) : SHORT{0};
}

void setKeyDown(int virtualKey, bool down) {
    std::lock_guard lock(inputMutex);
    if (down) {
        keysDown.insert(virtualKey);
    } else {
        // Releasing a key that is not held does nothing.
        keysDown.erase(virtualKey);
    }
}

void setModifierKeys(bool shift, bool ctrl, bool alt) {
    setKeyDown(VK_SHIFT, shift);
    setKeyDown(VK_CONTROL, ctrl);
    setKeyDown(VK_MENU, alt);
}

// Order matters: the cursor moves first, and the button is held while the down message goes out
// and released before the up message. A hook that reads GetKeyState or GetCursorPos thus sees a
// state that matches each message.
void clickMouseButton(MouseButton button, int x, int y) {
    const ButtonMessages messages = messagesOf(button);
    SetCursorPos(x, y);
    setKeyDown(messages.virtualKey, true);
    // Delivery happens outside inputMutex, so the hook may call back into GetCursorPos or
    // GetKeyState.
    deliverMouseMessage(messages.down, POINT{x, y});
    setKeyDown(messages.virtualKey, false);
    deliverMouseMessage(messages.up, POINT{x, y});
}

void resetInputState() {
    std::lock_guard lock(inputMutex);
    // The cursor returns to (0, 0) and no key stays held.
    cursor = POINT{};
    keysDown.clear();
}

}  // namespace win
