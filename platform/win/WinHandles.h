// Handles and waits: every mutex, event and thread handle is closed with CloseHandle and waited for
// with WaitForSingleObject. An object lives while a handle to it is open (or its thread runs).
#pragma once

#include "win/WinTypes.h"

namespace win {

// WAIT_OBJECT_0, WAIT_ABANDONED (mutexes), WAIT_TIMEOUT, or WAIT_FAILED for a bad handle.
MVDESKTOP_API DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
MVDESKTOP_API BOOL CloseHandle(HANDLE handle);
// Only the current process is known: both process handles must be GetCurrentProcess(). The source may
// be the pseudo handle GetCurrentThread(); the copy is a real handle to the same object.
MVDESKTOP_API BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE sourceHandle, HANDLE targetProcess,
                                   HANDLE* targetHandle, DWORD desiredAccess, BOOL inheritHandle, DWORD options);
MVDESKTOP_API HANDLE GetCurrentProcess();

// How many handles are open (for tests that check nothing leaks).
MVDESKTOP_API unsigned long openHandleCount();

}  // namespace win
