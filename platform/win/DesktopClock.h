// The desktop's clock: the local wall-clock time that the plug-in and the host read.
//
// It runs on the real clock by default. A test can freeze it at a chosen local time, step it, or
// hand it a source of its own; resetDesktopClock() goes back to the real clock.
//
// Times are local (the process's TZ applied, no zone kept) and counted in microseconds since
// 1970-01-01 00:00:00 of that local scale.
#pragma once

#include <cstdint>
#include <functional>

#ifndef MVDESKTOP_API
#define MVDESKTOP_API __attribute__((visibility("default")))
#endif

namespace win {

using DesktopClockSource = std::function<std::int64_t()>;

// The current local time in microseconds.
MVDESKTOP_API std::int64_t desktopNow();

// Freezes the clock at the given local time.
MVDESKTOP_API void setDesktopClock(std::int64_t localMicroseconds);

// Moves a frozen clock on (or back); on the real clock it freezes at now plus the step.
MVDESKTOP_API void advanceDesktopClock(std::int64_t microseconds);

// Reads every time from the given source. The source may not set the clock itself.
MVDESKTOP_API void setDesktopClockSource(DesktopClockSource source);

// Back to the real clock.
MVDESKTOP_API void resetDesktopClock();

// The real local time in microseconds, whatever the desktop clock is set to.
MVDESKTOP_API std::int64_t systemLocalNow();

}  // namespace win
