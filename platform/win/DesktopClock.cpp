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
    // The zone's offset is looked up once per second of the clock and per zone in effect (an offset
    // changes only from one second to another, and a new zone takes effect through tzset, which sets
    // these globals): values are read by the ten thousand.
    struct Zone {
        long offsetWest;
        int daylight;
        const char* standardName;
        const char* daylightName;
        bool operator==(const Zone&) const = default;
    };
    thread_local time_t offsetSecond = -1;
    thread_local long offset = 0;
    thread_local Zone offsetZone{};
    const Zone zone{timezone, daylight, tzname[0], tzname[1]};
    if (now.tv_sec != offsetSecond || !(zone == offsetZone)) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        offset = local.tm_gmtoff;
        offsetSecond = now.tv_sec;
        offsetZone = Zone{timezone, daylight, tzname[0], tzname[1]};  // read again: the first localtime_r sets them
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
