// The host application's windows as the plug-in reads them: a tree of windows, each with a class
// name, a title, a window rectangle and a client origin in screen pixels, a control id, and, for a
// scroll-bar control, its scroll information; and the active window.
//
// Choices of this stand-in:
// - A window handle is the address of the window's record, never reused before a reset; handles of
//   destroyed windows are refused.
// - A window's children come in the order they were created; FindWindowExW walks them in that order.
//   Windows without a parent are the desktop's children (FindWindowExW with a null parent).
// - The client origin defaults to the window rectangle's top-left corner.
// - GetScrollInfo answers only for scroll-bar controls (SB_CTL) that were given scroll information,
//   and only with cbSize equal to sizeof(SCROLLINFO) (28).
// - The active window is process-wide (on Windows it belongs to each thread's input).
#pragma once

#include <optional>
#include <string>

#include "win/WinMessages.h"
#include "win/WinTypes.h"

namespace win {

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct SCROLLINFO {
    UINT cbSize = 0;
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr UINT SIF_RANGE = 0x1;
inline constexpr UINT SIF_PAGE = 0x2;
inline constexpr UINT SIF_POS = 0x4;
inline constexpr UINT SIF_TRACKPOS = 0x10;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

MVDESKTOP_API HWND GetActiveWindow();
// The first child of `parent` after `childAfter` (from the first when null) whose class name and
// title equal the given ones (a null name or title matches any).
MVDESKTOP_API HWND FindWindowExW(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName);
// Copies at most maxCount - 1 characters and a terminator; answers the characters copied, 0 on failure.
MVDESKTOP_API int GetClassNameW(HWND window, LPWSTR className, int maxCount);
// The first child of `dialog` with that control id.
MVDESKTOP_API HWND GetDlgItem(HWND dialog, int controlId);
MVDESKTOP_API BOOL GetWindowRect(HWND window, RECT* rect);
MVDESKTOP_API BOOL ClientToScreen(HWND window, POINT* point);
MVDESKTOP_API BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// ---- Model ------------------------------------------------------------------------------------

struct HostWindowSpec {
    HWND parent = nullptr;
    std::wstring className;
    std::wstring title;
    RECT windowRect;
    std::optional<POINT> clientOrigin;  // default: the rectangle's top-left corner
    int controlId = 0;
};

MVDESKTOP_API HWND createHostWindow(const HostWindowSpec& spec);
// Destroys the window and its children; an active window destroyed leaves none active.
MVDESKTOP_API BOOL destroyHostWindow(HWND window);
// Makes the window a scroll-bar control with this range, page and position.
MVDESKTOP_API BOOL setHostScrollInfo(HWND window, int nMin, int nMax, UINT nPage, int nPos);
// A null window leaves none active.
MVDESKTOP_API BOOL setActiveHostWindow(HWND window);
// The first window (depth first, in creation order) with that title; null when none.
MVDESKTOP_API HWND findHostWindowByTitle(const std::wstring& title);
// No windows, none active.
MVDESKTOP_API void resetHostWindows();

}  // namespace win
