// Thread mouse hooks (WH_MOUSE): each thread has its own chain, newest hook first. The stand-in calls
// a thread's chain when that thread takes a mouse message in: deliverMouseMessage does it for the
// calling thread (fmhost's scripted clicks, clicks on a shown menu).
//
// Choices of this stand-in:
// - Only WH_MOUSE hooks of a thread of this process are offered; a global hook (thread id 0) or
//   another hook kind is refused (null, ERROR_INVALID_PARAMETER). The module handle is accepted as
//   given, null included, as Windows accepts it for a hook on a thread of the calling process.
// - Hook procedures are called with HC_ACTION (0) and a MOUSEHOOKSTRUCT whose window is null and
//   whose hit-test code is HTCLIENT (1).
#pragma once

#include <cstddef>

#include "win/WinMessages.h"
#include "win/WinTypes.h"

namespace win {

struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int nCode, WPARAM wParam, LPARAM lParam);
using ULONG_PTR = std::uintptr_t;

inline constexpr int WH_MOUSE = 7;
inline constexpr int HC_ACTION = 0;
inline constexpr UINT HTCLIENT = 1;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

struct MOUSEHOOKSTRUCT {
    POINT pt;  // screen pixels
    HWND hwnd = nullptr;
    UINT wHitTestCode = 0;
    ULONG_PTR dwExtraInfo = 0;
};

MVDESKTOP_API HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HMODULE hmod, DWORD dwThreadId);
MVDESKTOP_API BOOL UnhookWindowsHookEx(HHOOK hhk);
// Calls the hook after `hhk` in its thread's chain; 0 past the last one.
MVDESKTOP_API LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

// ---- Model ------------------------------------------------------------------------------------

// Runs the calling thread's mouse hooks for one mouse message at a screen point.
MVDESKTOP_API void deliverMouseMessage(UINT message, POINT screenPoint);
// How many mouse hooks a thread has.
MVDESKTOP_API std::size_t mouseHookCount(DWORD threadId);
// Forgets every hook.
MVDESKTOP_API void resetMouseHooks();

}  // namespace win
