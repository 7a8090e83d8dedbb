// Loaded modules (the program and its shared libraries) under the Windows calls that find them. A
// module handle is the module's load address; a module is named by the last component of its file
// path (compared without regard to ASCII case, as on Windows). File names are read as UTF-8.
//
// The plug-in finds its own module either by its fixed name ("Mir_Vel_WIN.fmx64") or, which also works
// when its code is linked into another program, by an address inside it
// (GetModuleHandleExW with GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS).
#pragma once

#include "win/WinTypes.h"

namespace win {

inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
inline constexpr DWORD MAX_PATH = 260;

// The loaded module of that file name; the program's own module for a null name; null
// (ERROR_MOD_NOT_FOUND) when none is loaded. Nothing is loaded and no reference is taken.
MVDESKTOP_API HMODULE GetModuleHandleW(LPCWSTR moduleName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, `name` is an address inside the module wanted. No
// reference is taken either way.
MVDESKTOP_API BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module);
// Copies the module's full path (the program's for a null module) into the buffer, cut to size - 1
// characters and terminated. Answers the characters copied without the terminator; when the path was
// cut, answers size with ERROR_INSUFFICIENT_BUFFER; 0 on failure.
MVDESKTOP_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

}  // namespace win
