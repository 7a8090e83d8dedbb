/*
 * Passes an address to the platform shell's open action, owned by the desktop window.
 */
#include "core/Plugin_Browser.h"

#include "win/WinShell.h"

bool sendURLToBrowser(const ucstring& urlString) {
    win::ShellExecuteW(win::GetDesktopWindow(), L"open", urlString.c_str(), nullptr, nullptr, win::SW_SHOWNORMAL);
    return true;
}
