#include "win/DesktopClock.h"

#include <ctime>
#include <mutex>

namespace win {
namespace {

std::mutex clockMutex;
DesktopClockSource clockSource;  // empty: the real clock

constexpr std::int64_t microsecondsPerSecond = 1000000;

}  // namespace

std::int64_t systemLocalNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const std::int64_t seconds = static_cast<std::int64_t>(now.tv_sec) + local.tm_gmtoff;
    return seconds * microsecondsPerSecond + now.tv_nsec / 1000;
}

std::int64_t desktopNow()
{
    DesktopClockSource source;
    {
        std::lock_guard lock(clockMutex);
        source = clockSource;
    }
    return source ? source() : systemLocalNow();
}

void setDesktopClock(std::int64_t localMicroseconds)
{
    setDesktopClockSource([localMicroseconds] { return localMicroseconds; });
}

void advanceDesktopClock(std::int64_t microseconds)
{
    setDesktopClock(desktopNow() + microseconds);
}

void setDesktopClockSource(DesktopClockSource source)
{
    std::lock_guard lock(clockMutex);
    clockSource = std::move(source);
}

void resetDesktopClock()
{
    setDesktopClockSource(nullptr);
}

}  // namespace win
