/*
 * Stores a date part and a time part with flags that tell which were set. Both setters normalize
 * their fields: the date goes through a day number, and the time carries overflow upward with
 * floor division, so negative fields borrow from the next larger unit. SetNow fills both parts
 * from the system clock in local time.
 */
#include <chrono>
#include <climits>
#include <ctime>

#include "HostCalendar.h"

namespace fmx {

namespace {

// Division that rounds toward negative infinity. For example, floorDiv(-1, 60) is 0 - 1 = -1,
// where plain division would give 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DateTime::DateTime()
    : hasDate_(false), hasTime_(false), year_(1), month_(1), day_(1), hour_(0), minute_(0), second_(0),
      microsecond_(0) {}
DateTime::DateTime(const DateTime& other) = default;
DateTime& DateTime::operator=(const DateTime& other) = default;
DateTime::~DateTime() = default;

void DateTime::SetNormalizedDate(int16_t month, int16_t day, int16_t year) {
    // The date becomes a day number and back, so the stored fields are whatever civilDate gives
    // for that day. Its year is clamped to the int16 range.
    const host::CivilDate c = host::civilDate(host::dayNumber(year, month, day));
    year_ = static_cast<int16_t>(c.year < INT16_MIN ? INT16_MIN : c.year > INT16_MAX ? INT16_MAX : c.year);
    month_ = static_cast<int16_t>(c.month);
    day_ = static_cast<int16_t>(c.day);
    hasDate_ = true;
}

void DateTime::SetNormalizedTime(int64_t hour, int16_t minute, int16_t second, int32_t microsecond) {
    // For example, second 59 with microsecond 1500000 gives 60 seconds and 500000 microseconds,
    // which then carry one minute. Microsecond -1 borrows: seconds drop by one and micro becomes
    // 999999.
    int64_t seconds = second + floorDiv(microsecond, 1000000);
    const int64_t micro = microsecond - floorDiv(microsecond, 1000000) * 1000000;
    int64_t minutes = minute + floorDiv(seconds, 60);
    seconds -= floorDiv(seconds, 60) * 60;
    const int64_t carry = floorDiv(minutes, 60);
    minutes -= carry * 60;
    // The hour is clamped to the int32 range both before and after adding the carry, so it
    // saturates instead of wrapping. Hours are never carried into days.
    const int64_t hours = hour > INT32_MAX ? INT32_MAX : hour < INT32_MIN ? INT32_MIN : hour;
    const int64_t total = hours + carry;
    hour_ = static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : total);
    minute_ = static_cast<int16_t>(minutes);
    second_ = static_cast<int16_t>(seconds);
    microsecond_ = static_cast<int32_t>(micro);
    hasTime_ = true;
}

void DateTime::SetNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The sub-second part is taken from the same clock reading as the seconds, modulo one million.
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
    SetNormalizedDate(static_cast<int16_t>(local.tm_mon + 1), static_cast<int16_t>(local.tm_mday),
                      static_cast<int16_t>(local.tm_year + 1900));
    SetNormalizedTime(local.tm_hour, static_cast<int16_t>(local.tm_min), static_cast<int16_t>(local.tm_sec),
                      static_cast<int32_t>(micro));
}

bool DateTime::HasDate() const { return hasDate_; }
bool DateTime::HasTime() const { return hasTime_; }
int16_t DateTime::GetYear() const { return year_; }
int16_t DateTime::GetMonth() const { return month_; }
int16_t DateTime::GetDay() const { return day_; }
int32_t DateTime::GetHour() const { return hour_; }
int16_t DateTime::GetMinute() const { return minute_; }
int16_t DateTime::GetSec() const { return second_; }
int32_t DateTime::GetMicrosecond() const { return microsecond_; }

}  // namespace fmx
