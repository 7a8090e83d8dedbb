// Message queues: one per thread, made when something is first posted to it. Modal loops pump the
// calling thread's queue with PeekMessageW, TranslateMessage and DispatchMessageW. Dispatching a
// message for a window calls the procedure registered for that window (registerWindowProcedure);
// thread messages (no window) and messages for windows without a procedure are dispatched to nobody.
//
// TranslateMessage turns a key-down of a character key (letters, read as lower case, digits, space,
// return, tab, backspace, escape) into a character message placed at the front of the queue.
#pragma once

#include "win/WinTypes.h"

#include <cstddef>
#include <functional>

namespace win {

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;  // milliseconds of the monotonic clock when posted
    POINT pt;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSELAST = 0x020E;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT WM_APP = 0x8000;

// PeekMessageW: leave the message in the queue, or take it out.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// The key messages the pump treats as keyboard input: key down, key up, character, system key down,
// system key up.
inline bool isKeyboardMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// Posts to the queue of a thread that has not ended; FALSE (ERROR_INVALID_THREAD_ID) otherwise.
MVDESKTOP_API BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Posts to the queue of the thread that registered the window's procedure; a null window posts a
// thread message to the calling thread.
MVDESKTOP_API BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The first message of the calling thread's queue that matches: any window and thread messages when
// window is null, thread messages only when it is (HWND)-1, else that window's; message numbers in
// [filterMin, filterMax] unless both are 0. TRUE when one was found (and removed with PM_REMOVE).
MVDESKTOP_API BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
MVDESKTOP_API BOOL TranslateMessage(const MSG* message);
MVDESKTOP_API LRESULT DispatchMessageW(const MSG* message);

// Window procedures of the stand-in's windows. The registering thread owns the window's messages.
using WindowProcedure = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;
MVDESKTOP_API void registerWindowProcedure(HWND window, WindowProcedure procedure);
MVDESKTOP_API void unregisterWindowProcedure(HWND window);

// How many messages wait in a thread's queue (for tests).
MVDESKTOP_API std::size_t pendingMessageCount(DWORD threadId);

}  // namespace win
