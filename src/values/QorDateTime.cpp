/*
 * Holds one boost posix_time instant and converts it to and from calendar and clock components and
 * fixed-format text. The clock is win::desktopNow, added to the Unix epoch as a count of
 * microseconds; the default constructor, setToCurrent and, when needed, encodeDateTime read it.
 * Each decode starts from zeroed components and leaves them zero for a special value
 * (not-a-date-time or infinite), and the formatters then print those zeros.
 */
#include "values/QorDateTime.h"

#include "win/DesktopClock.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <cstdio>

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

namespace {

constexpr std::int64_t microsecondsPerHour = 3600000000LL;
constexpr std::int64_t microsecondsPerMinute = 60000000LL;
constexpr std::int64_t microsecondsPerSecond = 1000000LL;

const pt::ptime& unixEpoch()
{
    // Built once on first use and shared by currentLocalTime and seconds().
    static const pt::ptime epoch(gr::date(1970, 1, 1));
    return epoch;
}

bool isLeap(unsigned year)
{
    // Example: 1900 is divisible by 100 but not by 400, so it is not leap; 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned daysInMonth(unsigned year, unsigned month)
{
    // Only February depends on the year; a month outside 1 to 12 falls to the 31-day default,
    // though encodeDateTime passes only in-range months.
    switch (month) {
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return isLeap(year) ? 29 : 28;
    default:
        return 31;
    }
}

}  // namespace

QorDateTime::QorDateTime() : _dateTime(currentLocalTime()) {}

void QorDateTime::setDateTime(const PosixTime& value)
{
    _dateTime = value;
}

QorDateTime::PosixTime QorDateTime::dateTime() const
{
    return _dateTime;
}

void QorDateTime::setDateTime(const QorDateTime& other)
{
    setDateTime(other.dateTime());
}

void QorDateTime::setToCurrent()
{
    setDateTime(currentLocalTime());
}

QorDateTime::PosixTime QorDateTime::currentLocalTime()
{
    return unixEpoch() + pt::microseconds(win::desktopNow());
}

std::uint32_t QorDateTime::seconds() const
{
    if (_dateTime.is_special())
        return 0;
    // total_seconds drops the part below one second.
    return static_cast<std::uint32_t>((_dateTime - unixEpoch()).total_seconds());
}

void QorDateTime::decodeDate(QorDateTimeComponents& outComponents) const
{
    outComponents = QorDateTimeComponents();
    if (_dateTime.is_special())
        return;
    const gr::date::ymd_type ymd = _dateTime.date().year_month_day();
    outComponents.year = static_cast<std::uint16_t>(ymd.year);
    outComponents.month = static_cast<std::uint16_t>(ymd.month);
    outComponents.day = static_cast<std::uint16_t>(ymd.day);
}

void QorDateTime::decodeTime(QorDateTimeComponents& outComponents) const
{
    outComponents = QorDateTimeComponents();
    if (_dateTime.is_special())
        return;
    // Example: 12:34:56.789 is 45,296,789,000 microseconds, giving hour 12, minute 754 % 60 = 34,
    // second 45,296 % 60 = 56 and millisecond 789.
    const std::int64_t ofDay = _dateTime.time_of_day().total_microseconds();
    outComponents.hour = static_cast<std::uint16_t>(ofDay / microsecondsPerHour);
    outComponents.minute = static_cast<std::uint16_t>((ofDay / microsecondsPerMinute) % 60);
    outComponents.second = static_cast<std::uint16_t>((ofDay / microsecondsPerSecond) % 60);
    outComponents.millisecond = static_cast<std::uint16_t>((ofDay % microsecondsPerSecond) / 1000);
}

void QorDateTime::decodeDateTime(QorDateTimeComponents& outComponents) const
{
    QorDateTimeComponents time;
    // The time goes into a separate struct because decodeDate resets all of outComponents, which
    // would wipe time fields written there first.
    decodeTime(time);
    decodeDate(outComponents);
    outComponents.hour = time.hour;
    outComponents.minute = time.minute;
    outComponents.second = time.second;
    outComponents.millisecond = time.millisecond;
}

void QorDateTime::encodeDateTime(const QorDateTimeComponents& components)
{
    // A component out of range takes the current time's; the clock is read only when one is.
    using U = std::uint16_t;
    QorDateTimeComponents current;
    bool currentRead = false;
    const auto inRangeOr = [&](U value, U low, U high, U QorDateTimeComponents::*field) {
        if (value >= low && value <= high)
            return value;
        if (!currentRead) {
            QorDateTime now;
            now.decodeDateTime(current);
            currentRead = true;
        }
        return current.*field;
    };
    const U year = inRangeOr(components.year, 1900, 9999, &QorDateTimeComponents::year);
    const U month = inRangeOr(components.month, 1, 12, &QorDateTimeComponents::month);
    // The month length uses the year and month chosen above, and either of them may have come from
    // the clock.
    const U monthLength = static_cast<U>(daysInMonth(year, month));
    U day = inRangeOr(components.day, 1, monthLength, &QorDateTimeComponents::day);
    // A day taken from the clock may not fit the chosen month: with day 0 and month 2 in a
    // non-leap year while the current day is 31, the day becomes 28.
    if (day > monthLength)
        day = monthLength;
    const U hour = inRangeOr(components.hour, 0, 23, &QorDateTimeComponents::hour);
    const U minute = inRangeOr(components.minute, 0, 59, &QorDateTimeComponents::minute);
    const U second = inRangeOr(components.second, 0, 59, &QorDateTimeComponents::second);
    const U millisecond = inRangeOr(components.millisecond, 0, 999, &QorDateTimeComponents::millisecond);

    // Milliseconds are turned into microseconds; precision finer than a millisecond in an earlier
    // value is not carried over.
    const pt::time_duration timeOfDay = pt::hours(hour) + pt::minutes(minute) + pt::seconds(second)
                                        + pt::microseconds(std::int64_t{millisecond} * 1000);
    setDateTime(PosixTime(gr::date(year, month, day), timeOfDay));
}

bool QorDateTime::isLeapYear() const
{
    // A special value has no year, so it counts as not leap.
    if (_dateTime.is_special())
        return false;
    return isLeap(static_cast<unsigned>(_dateTime.date().year()));
}

std::string QorDateTime::dateString() const
{
    QorDateTimeComponents c;
    decodeDate(c);
    char text[32];
    // Month first, then day and a four-digit year; a special value prints as 00/00/0000.
    std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned{c.month}, unsigned{c.day}, unsigned{c.year});
    return text;
}

std::string QorDateTime::timeString(bool includeMSecs) const
{
    QorDateTimeComponents c;
    decodeTime(c);
    char text[32];
    // Without milliseconds the text is HH:MM:SS; with them, three more digits follow a dot.
    if (includeMSecs)
        std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", unsigned{c.hour}, unsigned{c.minute},
                      unsigned{c.second}, unsigned{c.millisecond});
    else
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned{c.hour}, unsigned{c.minute},
                      unsigned{c.second});
    return text;
}

std::string QorDateTime::dateTimeString(bool includeMSecs) const
{
    // A single space joins the date and time texts.
    return dateString() + ' ' + timeString(includeMSecs);
}
