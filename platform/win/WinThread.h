// Threads: POSIX threads under the Windows calls the plug-in makes. Each thread has an id (never 0,
// never reused) and a thread object that is signalled when the thread has ended. Waiting for a
// thread started here with WaitForSingleObject also joins it, so that nothing of it runs on after
// the wait; a thread whose handles are all closed without a wait is detached.
//
// When any thread ends (started here or not), every named or unnamed mutex it still owns becomes
// abandoned and its message queue is dropped.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Every thread started here gets at least this much stack, whatever it asks for.
inline constexpr unsigned kMinimumThreadStackSize = 256 * 1024;

using ThreadStartRoutine = unsigned (*)(void* argument);

// Starts routine(argument) on a new thread; answers the thread's handle, or 0 (errno set) when it
// cannot be started. initFlag must be 0 (suspended start is not offered). threadId, when not null,
// receives the new thread's id.
MVDESKTOP_API std::uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine routine,
                                            void* argument, unsigned initFlag, unsigned* threadId);

MVDESKTOP_API DWORD GetCurrentThreadId();
// The pseudo handle of the calling thread; DuplicateHandle turns it into a real one.
MVDESKTOP_API HANDLE GetCurrentThread();
// STILL_ACTIVE while the thread runs, then the routine's answer (0 for threads not started here).
MVDESKTOP_API BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
MVDESKTOP_API void Sleep(DWORD milliseconds);

}  // namespace win
