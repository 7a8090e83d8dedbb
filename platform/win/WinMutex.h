// Named mutexes, living in this process only: a registry keyed by name, so that every CreateMutexW of
// the same name opens the same mutex while a handle to it is open. They are not shared with other
// processes.
//
// As on Windows: the owning thread may wait again without blocking and must release once per
// successful wait; a thread that ends while owning a mutex abandons it, and the next wait that takes
// it answers WAIT_ABANDONED (and owns it). ReleaseMutex by a thread that does not own it fails with
// ERROR_NOT_OWNER.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Creates the mutex, or opens the existing one of that name (GetLastError() then answers
// ERROR_ALREADY_EXISTS and initialOwner is ignored). A null or empty name makes an unnamed mutex.
MVDESKTOP_API HANDLE CreateMutexW(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, LPCWSTR name);
MVDESKTOP_API BOOL ReleaseMutex(HANDLE mutex);

}  // namespace win
