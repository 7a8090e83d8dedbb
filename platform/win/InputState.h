// The user's input state: the cursor position, the keys held and the mouse buttons, process-wide
// (on Windows the key state belongs to each thread's input; here every thread reads the same).
//
// Choices of this stand-in:
// - The cursor starts at (0, 0) and may stand anywhere, negative coordinates included.
// - GetKeyState answers 0x8000 (as a SHORT, the down bit) for a key held, else 0; no toggle bit.
// - clickMouseButton moves the cursor to the point, then presses and releases the button: the
//   calling thread's mouse hooks see the down and the up message at that point, and the button
//   counts as held between them.
#pragma once

#include "win/WinMessages.h"
#include "win/WinTypes.h"

namespace win {

using SHORT = std::int16_t;

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt

MVDESKTOP_API BOOL GetCursorPos(POINT* point);
MVDESKTOP_API BOOL SetCursorPos(int x, int y);
MVDESKTOP_API SHORT GetKeyState(int virtualKey);

// ---- Model ------------------------------------------------------------------------------------

enum class MouseButton { Left, Right, Middle };

MVDESKTOP_API void setKeyDown(int virtualKey, bool down);
// Shift, Ctrl and Alt held as given, each released otherwise.
MVDESKTOP_API void setModifierKeys(bool shift, bool ctrl, bool alt);
MVDESKTOP_API void clickMouseButton(MouseButton button, int x, int y);
// Cursor at (0, 0), no key and no button held.
MVDESKTOP_API void resetInputState();

}  // namespace win
