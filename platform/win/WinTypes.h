// Types, handles and values of the Windows API stand-in, under their Windows names in namespace win.
//
// Values the plug-in relies on (as on Windows):
// - WaitForSingleObject answers WAIT_OBJECT_0 0 (signalled), WAIT_ABANDONED 128 (a mutex whose owner's
//   thread ended while holding it; the caller now owns it), WAIT_TIMEOUT 258, WAIT_FAILED 0xFFFFFFFF.
// - INFINITE (0xFFFFFFFF) waits without limit; STILL_ACTIVE (259) is the exit code of a running thread.
// - Handles are opaque values; a null handle is never valid. GetCurrentProcess() and GetCurrentThread()
//   answer the pseudo handles -1 and -2.
//
// Choices of this stand-in:
// - Thread ids come from a process-wide counter and are never 0 and never reused.
// - Timed waits run on the real monotonic clock, not on the settable desktop clock.
#pragma once

#include <cstdint>

#ifndef MVDESKTOP_API
#define MVDESKTOP_API __attribute__((visibility("default")))
#endif

namespace win {

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WCHAR = wchar_t;
using LPCWSTR = const wchar_t*;
using LPWSTR = wchar_t*;
using HANDLE = void*;

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HMODULE = HINSTANCE__*;

struct SECURITY_ATTRIBUTES;  // accepted and ignored; pass nullptr

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 128;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD STILL_ACTIVE = 259;

inline constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x1;
inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;

// GetLastError values set by the stand-in.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_INVALID_FUNCTION = 1;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_NOT_SUPPORTED = 50;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_NOT_OWNER = 288;
inline constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

MVDESKTOP_API DWORD GetLastError();
MVDESKTOP_API void SetLastError(DWORD errorCode);

}  // namespace win
