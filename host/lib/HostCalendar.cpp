/*
 * Converts between civil dates, the host's day numbers and second counts, fmx::DateTime values and
 * their text forms. dayNumber and civilDate map year, month and day to and from a count where the
 * first day of year 1 is day 1. They build on a days-since-1970 algorithm shifted by
 * kDayOneFromEpoch. The FromNumber and FromSeconds functions turn doubles back into DateTime
 * values, rounding through wholeNumber and splitting with floorDiv so negative amounts divide
 * downward. The parse functions match text with regular expressions, then reject days that
 * normalization would change.
 */
#include "HostCalendar.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace host {

namespace {

// Rounds toward negative infinity: -7 and 2 give -4, where plain division gives -3.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to a civil date (Howard Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so the leap day falls at the end of a year; January and
    // February belong to the previous year.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A double rounded to the nearest integer, kept inside the range of int64 (NaN gives 0).
int64_t wholeNumber(double v) {
    // Clamped before llround, whose result is unspecified outside the range of long long.
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return std::llround(v);
}

constexpr int64_t kDayOneFromEpoch = -719162;  // 0001-01-01 counted from 1970-01-01

std::string twoDigits(int64_t v) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(v));
    return buffer;
}

std::string fraction(int32_t microsecond) {
    if (microsecond <= 0) return {};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, ".%06d", microsecond);
    std::string text = buffer;
    while (text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

int64_t dayNumber(int64_t year, int64_t month, int64_t day) {
    const int64_t monthIndex = month - 1;
    // The month is normalized with floorDiv: month 13 becomes January of the next year, and month
    // 0 becomes December of the previous year.
    year += floorDiv(monthIndex, 12);
    month = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    // The first day of year 1 gives -719162 + 0 + 719162 + 1 = 1; days out of range carry over
    // through plain addition.
    return daysFromCivil(year, month, 1) + (day - 1) - kDayOneFromEpoch + 1;
}

CivilDate civilDate(int64_t number) {
    // Shifts to days counted from 1 March of year 0, which undoes daysFromCivil's offsets: day 1
    // becomes 306, the days from that 1 March to 1 January of year 1.
    const int64_t z = number - 1 + kDayOneFromEpoch + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February are counted in the following civil year.
    return {yoe + era * 400 + (m <= 2), m, d};
}

double timeSeconds(const fmx::DateTime& v) {
    if (!v.HasTime()) return 0;
    return v.GetHour() * 3600.0 + v.GetMinute() * 60.0 + v.GetSec() + v.GetMicrosecond() / 1e6;
}

double timestampSeconds(const fmx::DateTime& v) {
    // Subtracting 1 makes midnight on day 1 equal to 0 seconds, matching timestampFromSeconds.
    const double days = v.HasDate() ? double(dayNumber(v.GetYear(), v.GetMonth(), v.GetDay()) - 1) : 0.0;
    return days * 86400.0 + timeSeconds(v);
}

fmx::DateTime dateFromNumber(double number) {
    fmx::DateTime value;
    // The fraction is floored, so 5.7 gives day 5 and -0.5 gives day -1.
    const CivilDate c = civilDate(wholeNumber(std::floor(number)));
    value.SetNormalizedDate(static_cast<int16_t>(c.month), static_cast<int16_t>(c.day), static_cast<int16_t>(c.year));
    return value;
}

fmx::DateTime timeFromSeconds(double seconds) {
    // Rounded to microseconds first, then split with floorDiv: 3725.25 gives 1:02:05 with 250000
    // microseconds, and -1.5 gives whole -2, hence hour -1, 59 minutes, 58 seconds and 500000
    // microseconds.
    const int64_t micro = wholeNumber(seconds * 1e6);
    const int64_t whole = floorDiv(micro, 1000000);
    fmx::DateTime value;
    value.SetNormalizedTime(floorDiv(whole, 3600), static_cast<int16_t>(whole - floorDiv(whole, 3600) * 3600) / 60,
                            static_cast<int16_t>(whole - floorDiv(whole, 60) * 60),
                            static_cast<int32_t>(micro - whole * 1000000));
    return value;
}

fmx::DateTime timestampFromSeconds(double seconds) {
    const int64_t whole = wholeNumber(std::floor(seconds));
    // Seconds before 0 fall on earlier days: -1 gives days -1 and a rest of 86399.
    const int64_t days = floorDiv(whole, 86400);
    // Adding 1 is needed because second 0 lies on day number 1.
    fmx::DateTime value = dateFromNumber(double(days + 1));
    const int64_t rest = whole - days * 86400;
    const auto micro = static_cast<int32_t>(wholeNumber((seconds - double(whole)) * 1e6));
    value.SetNormalizedTime(rest / 3600, static_cast<int16_t>((rest / 60) % 60), static_cast<int16_t>(rest % 60), micro);
    return value;
}

std::string dateText(const fmx::DateTime& v) {
    char buffer[48];
    // Month and day are not padded, and the year is padded to four digits.
    std::snprintf(buffer, sizeof buffer, "%d/%d/%04d", v.GetMonth(), v.GetDay(), v.GetYear());
    return buffer;
}

std::string timeText(const fmx::DateTime& v) {
    return std::to_string(v.GetHour()) + ":" + twoDigits(v.GetMinute()) + ":" + twoDigits(v.GetSec()) +
           fraction(v.GetMicrosecond());
}

std::string timestampText(const fmx::DateTime& v) { return dateText(v) + " " + timeText(v); }

std::optional<fmx::DateTime> parseDate(const std::string& text) {
    static const std::regex us(R"(\s*(\d{1,2})/(\d{1,2})/(\d{1,4})\s*)");
    static const std::regex iso(R"(\s*(\d{1,4})-(\d{1,2})-(\d{1,2})\s*)");
    std::smatch m;
    int month = 0, day = 0, year = 0;
    // The slash form is tried first, then the dashed year-first form.
    if (std::regex_match(text, m, us)) {
        month = std::stoi(m[1]), day = std::stoi(m[2]), year = std::stoi(m[3]);
    } else if (std::regex_match(text, m, iso)) {
        year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    } else {
        return std::nullopt;
    }
    // Four digits cap the year, and days over 31 are rejected here before normalization.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1) return std::nullopt;
    fmx::DateTime value;
    value.SetNormalizedDate(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year));
    if (value.GetDay() != day) return std::nullopt;  // 2/30 and the like
    return value;
}

std::optional<fmx::DateTime> parseTime(const std::string& text) {
    // Hours may have up to nine digits; fraction digits past the sixth are matched but dropped.
    static const std::regex pattern(R"(\s*(\d{1,9}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,6})\d*)?)?\s*([AaPp][Mm])?\s*)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    int64_t hour = std::stoll(m[1]);
    const int minute = std::stoi(m[2]);
    const int second = m[3].matched ? std::stoi(m[3]) : 0;
    int micro = 0;
    if (m[4].matched) {
        std::string digits = m[4];
        // The fraction is padded on the right, so ".5" becomes 500000, and extra digits are cut
        // off rather than rounded.
        digits.resize(6, '0');
        micro = std::stoi(digits);
    }
    if (minute > 59 || second > 59) return std::nullopt;
    if (m[5].matched) {
        if (hour < 1 || hour > 12) return std::nullopt;
        const bool pm = m[5].str()[0] == 'P' || m[5].str()[0] == 'p';
        // 12 AM becomes hour 0, 12 PM stays 12, and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    fmx::DateTime value;
    value.SetNormalizedTime(hour, static_cast<int16_t>(minute), static_cast<int16_t>(second), micro);
    return value;
}

std::optional<fmx::DateTime> parseTimestamp(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    // Splits at the first blank or uppercase T after any leading blanks: the date comes before it
    // and the time after it.
    const size_t blank = text.find_first_of(" T", start);
    if (blank == std::string::npos) return std::nullopt;
    const auto date = parseDate(text.substr(start, blank - start));
    const auto time = parseTime(text.substr(blank + 1));
    if (!date || !time) return std::nullopt;
    fmx::DateTime value = *date;
    // The time fields are copied onto the parsed date.
    value.SetNormalizedTime(time->GetHour(), time->GetMinute(), time->GetSec(), time->GetMicrosecond());
    return value;
}

}  // namespace host
