// A local date and time with microsecond resolution, on Boost.Date_Time's posix time.
//
// No time zone is stored and none is converted: the value is read and written as local time. The
// current time comes from the desktop clock (win::desktopNow), which tests can set.
//
// Choices where the behaviour is left open:
// - A value holding one of the library's special values (no date-time, infinities) decodes to all
//   zero components, formats from those zeros ("00/00/0000"), counts 0 seconds and is no leap year.
// - When encoding replaces an invalid day by today's day of the month and that day does not exist
//   in the month being encoded, the last day of that month is used.
#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <concepts>
#include <cstdint>
#include <string>

struct QorDateTimeComponents {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
};

// A date-time of the platform, read through the accessors its .NET counterpart names.
template <class T>
concept QorPlatformDateTime = requires(const T& value) {
    { value.Year() } -> std::convertible_to<int>;
    { value.Month() } -> std::convertible_to<int>;
    { value.Day() } -> std::convertible_to<int>;
    { value.Hour() } -> std::convertible_to<int>;
    { value.Minute() } -> std::convertible_to<int>;
    { value.Second() } -> std::convertible_to<int>;
    { value.Millisecond() } -> std::convertible_to<int>;
};

class QorDateTime {
public:
    using PosixTime = boost::posix_time::ptime;

    QorDateTime();  // now
    QorDateTime(const QorDateTime&) = default;
    QorDateTime& operator=(const QorDateTime&) = default;
    virtual ~QorDateTime() = default;

    virtual void setDateTime(const PosixTime& value);
    virtual PosixTime dateTime() const;

    void setDateTime(const QorDateTime& other);
    template <QorPlatformDateTime T>
    void setDateTime(const T& platformDateTime);
    void setToCurrent();

    // Whole seconds since 1970-01-01 00:00:00 of the same local scale, truncated, as 32 bits.
    std::uint32_t seconds() const;

    void decodeDate(QorDateTimeComponents& outComponents) const;
    void decodeTime(QorDateTimeComponents& outComponents) const;
    void decodeDateTime(QorDateTimeComponents& outComponents) const;
    // Out-of-range components are taken from the current local date and time.
    void encodeDateTime(const QorDateTimeComponents& components);

    bool isLeapYear() const;

    std::string dateString() const;                       // MM/DD/YYYY
    std::string timeString(bool includeMSecs) const;      // hh:mm:ss[.mmm]
    std::string dateTimeString(bool includeMSecs) const;  // MM/DD/YYYY hh:mm:ss[.mmm]

    // The current local time as a posix time.
    static PosixTime currentLocalTime();

private:
    PosixTime _dateTime;
};

template <QorPlatformDateTime T>
void QorDateTime::setDateTime(const T& platformDateTime)
{
    QorDateTimeComponents components;
    components.year = static_cast<std::uint16_t>(platformDateTime.Year());
    components.month = static_cast<std::uint16_t>(platformDateTime.Month());
    components.day = static_cast<std::uint16_t>(platformDateTime.Day());
    components.hour = static_cast<std::uint16_t>(platformDateTime.Hour());
    components.minute = static_cast<std::uint16_t>(platformDateTime.Minute());
    components.second = static_cast<std::uint16_t>(platformDateTime.Second());
    components.millisecond = static_cast<std::uint16_t>(platformDateTime.Millisecond());
    encodeDateTime(components);
}
