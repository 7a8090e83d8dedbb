// The shell's "open" of a document or address. Nothing is launched: each request is recorded in the
// desktop model, where tests and fmhost read it; the record is emptied by resetDesktop().
//
// Choices of this stand-in:
// - The desktop window is a fixed handle that no other window has.
// - ShellExecuteW answers 42 (a value above 32, which Windows reads as success) for every request
//   with a file, and 2 (file not found) without one.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

namespace win {

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;

struct ShellRequest {
    HWND owner = nullptr;
    std::wstring verb;
    std::wstring file;
    std::wstring parameters;
    std::wstring directory;
    int showCommand = 0;
};

MVDESKTOP_API HWND GetDesktopWindow();
// Records the request; null texts are recorded as empty.
MVDESKTOP_API HMODULE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                    int showCommand);
// Every request since the last reset, oldest first.
MVDESKTOP_API std::vector<ShellRequest> shellRequests();

}  // namespace win
