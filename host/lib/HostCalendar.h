// Dates and times as the host counts and writes them.
// - A date's number is its day count with 1 January of year 1 as day 1 (proleptic Gregorian).
// - A time's number is its seconds (with the microseconds as a fraction); a timestamp's number is the
//   seconds since 1 January of year 1, 00:00.
// - Text forms: dates M/D/YYYY, times H:MM:SS with the fraction of a second when there is one,
//   timestamps the two joined by a blank. Dates are also read as YYYY-MM-DD; times as H:MM or
//   H:MM:SS with an optional fraction and AM or PM.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fmx/FMXInterface.h"

namespace host {

struct CivilDate {
    int64_t year, month, day;
};

int64_t dayNumber(int64_t year, int64_t month, int64_t day);  // months and days out of range carry over
CivilDate civilDate(int64_t dayNumber);

double timeSeconds(const fmx::DateTime& value);        // of the time part
double timestampSeconds(const fmx::DateTime& value);   // date and time part
fmx::DateTime dateFromNumber(double dayNumber);
fmx::DateTime timeFromSeconds(double seconds);
fmx::DateTime timestampFromSeconds(double seconds);

std::string dateText(const fmx::DateTime& value);
std::string timeText(const fmx::DateTime& value);
std::string timestampText(const fmx::DateTime& value);

std::optional<fmx::DateTime> parseDate(const std::string& text);
std::optional<fmx::DateTime> parseTime(const std::string& text);
std::optional<fmx::DateTime> parseTimestamp(const std::string& text);

}  // namespace host
