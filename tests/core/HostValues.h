// Host values for tests, built through the host interface.
#pragma once

#include <string>

#include "core/Plugin_FMXText.h"
#include "fmx/FMXInterface.h"

namespace testhost {

// Builds host text from a wide string through ucstringToFMXText.
inline fmx::Text text(const std::wstring& value) {
    fmx::Text result;
    ucstringToFMXText(value, result);
    return result;
}

// Assigns the UTF-16 units exactly as given, with no wide-string conversion. The length is passed
// explicitly rather than found from a terminator.
inline fmx::Text unitsText(const std::u16string& units) {
    fmx::Text result;
    result.AssignUnicodeWithLength(units.data(), static_cast<uint32_t>(units.size()));
    return result;
}

inline fmx::Data textData(const std::wstring& value) {
    fmx::Data data;
    // Text data is always tagged with the system locale.
    data.SetAsText(text(value), fmx::Locale(fmx::Locale::kType_System));
    return data;
}

// The native type defaults to number, but a caller can record another native type for the same
// numeric value.
inline fmx::Data numberData(double value, int32_t nativeType = fmx::Data::kDTNumber) {
    fmx::FixPt number;
    number.AssignDouble(value);
    fmx::Data data;
    data.SetAsNumber(number, nativeType);
    return data;
}

inline fmx::DateTime dateTime(int year, int month, int day, int hour, int minute, int second, int microsecond) {
    fmx::DateTime value;
    // SetNormalizedDate takes month, day and year in that order, unlike this helper's year-first
    // parameters; each is narrowed to int16_t.
    value.SetNormalizedDate(static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year));
    value.SetNormalizedTime(hour, static_cast<int16_t>(minute), static_cast<int16_t>(second), microsecond);
    return value;
}

}  // namespace testhost
