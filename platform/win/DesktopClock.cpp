#include "win/DesktopClock.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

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
    // The zone's offset is looked up once per second of the clock and per TZ setting (a zone's
    // offset changes only from one second to another): values are read by the ten thousand.
    thread_local time_t offsetSecond = -1;
    thread_local long offset = 0;
    thread_local std::string offsetZone;  // "=" and the TZ text when TZ was set, empty when not
    const char* zone = std::getenv("TZ");
    const bool sameZone = zone != nullptr ? !offsetZone.empty() && offsetZone.compare(1, std::string::npos, zone) == 0
                                          : offsetZone.empty();
    if (now.tv_sec != offsetSecond || !sameZone) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        offset = local.tm_gmtoff;
        offsetSecond = now.tv_sec;
        offsetZone = zone != nullptr ? std::string("=") + zone : std::string();
    }
    const std::int64_t seconds = static_cast<std::int64_t>(now.tv_sec) + offset;
    return seconds * microsecondsPerSecond + now.tv_nsec / 1000;
}

std::int64_t desktopNow()
{
    DesktopClockSource source;
    {
        std::lock_guard lock(clockMutex);
        if (!clockSource) return systemLocalNow();
        source = clockSource;
    }
    return source();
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
