// The one process-wide desktop model that host, plug-in and tests share. resetDesktop() puts the
// Windows parts back as a fresh process has them (no named mutexes, empty message queues, no window
// procedures, the real clock) and then runs every reset hook, in the order added, so that the other
// parts of the desktop (forms, file system) join the same reset.
//
// Objects that code still holds handles to (mutexes, events, threads) stay valid; only their names
// are forgotten, so that the next CreateMutexW of a name makes a new mutex.
#pragma once

#include "win/WinTypes.h"

#include <functional>

namespace win {

MVDESKTOP_API void resetDesktop();
MVDESKTOP_API void addDesktopResetHook(std::function<void()> hook);

}  // namespace win
