/*
 * Views one data value as text, number, date, time or timestamp by switching on its native type.
 * Conversions go through the host's text forms, day numbers and seconds counts. Texts are read as
 * UTF-8 and tried against the parsers in a fixed order for each target. A value that cannot be
 * read gives std::nullopt for the date-time forms, zero for numbers and empty units for text. Date
 * and time parts are rebuilt from a default DateTime by calling only the date setter or only the
 * time setter.
 */
#include "HostValueForms.h"

#include "HostCalendar.h"
#include "HostFileNameStream.h"
#include "HostNumberText.h"
#include "HostUtf.h"

namespace host {

namespace {

using fmx::Data;

fmx::DateTime datePart(const fmx::DateTime& v) {
    fmx::DateTime date;
    date.SetNormalizedDate(v.GetMonth(), v.GetDay(), v.GetYear());
    return date;
}

fmx::DateTime timePart(const fmx::DateTime& v) {
    fmx::DateTime time;
    time.SetNormalizedTime(v.GetHour(), v.GetMinute(), v.GetSec(), v.GetMicrosecond());
    return time;
}

fmx::DateTime withTime(fmx::DateTime date, const fmx::DateTime& time) {
    date.SetNormalizedTime(time.GetHour(), time.GetMinute(), time.GetSec(), time.GetMicrosecond());
    return date;
}

// Callers pass whole as true when the microseconds are zero, so such values become integers.
// static_cast truncates toward zero.
fmx::FixPt numberFromSeconds(double seconds, bool whole) {
    fmx::FixPt number;
    if (whole) {
        number.AssignInt64(static_cast<int64_t>(seconds));
    } else {
        number.AssignDouble(seconds);
    }
    return number;
}

}  // namespace

std::u16string containerText(const fmx::BinaryData& binary) {
    const int32_t index = binary.GetIndex(fmx::QuadChar("FNAM"));
    if (index >= 0) {
        // The FNAM stream wins when readFileNameStream can parse it; otherwise the name stored
        // with the container is used.
        const StreamBytes& bytes = *binary.impl()->streams[static_cast<size_t>(index)].bytes;
        if (auto reference = readFileNameStream(bytes.prefix(bytes.size()))) {
            return reference->fileName;
        }
    }
    return binary.impl()->fileName;
}

std::u16string textOf(const Data::Impl& v) {
    switch (v.type) {
        case Data::kDTText: return units(v.text);
        case Data::kDTNumber:
        // Booleans share the number path, so they come out as the text of their number.
        case Data::kDTBoolean: return unitsFromUtf8(numberText(v.number));
        case Data::kDTDate: return unitsFromUtf8(dateText(v.dateTime));
        case Data::kDTTime: return unitsFromUtf8(timeText(v.dateTime));
        case Data::kDTTimeStamp: return unitsFromUtf8(timestampText(v.dateTime));
        case Data::kDTBinary: return containerText(v.binary);
        default: return {};
    }
}

fmx::FixPt numberOf(const Data::Impl& v) {
    switch (v.type) {
        case Data::kDTNumber:
        case Data::kDTBoolean: return v.number;
        // Text that parseNumber rejects counts as 0.
        case Data::kDTText: return parseNumber(utf8FromUnits(units(v.text))).value_or(fmx::FixPt(0));
        case Data::kDTDate: {
            fmx::FixPt number;
            number.AssignInt64(dayNumber(v.dateTime.GetYear(), v.dateTime.GetMonth(), v.dateTime.GetDay()));
            return number;
        }
        case Data::kDTTime: return numberFromSeconds(timeSeconds(v.dateTime), v.dateTime.GetMicrosecond() == 0);
        case Data::kDTTimeStamp:
            return numberFromSeconds(timestampSeconds(v.dateTime), v.dateTime.GetMicrosecond() == 0);
        default: return fmx::FixPt(0);
    }
}

std::optional<fmx::DateTime> dateOf(const Data::Impl& v) {
    switch (v.type) {
        case Data::kDTDate:
        case Data::kDTTimeStamp: return datePart(v.dateTime);
        case Data::kDTText: {
            const std::string text = utf8FromUnits(units(v.text));
            // Text is tried as a date first, then as a timestamp whose date part alone is kept.
            if (auto date = parseDate(text)) return date;
            if (auto stamp = parseTimestamp(text)) return datePart(*stamp);
            return std::nullopt;
        }
        case Data::kDTNumber:
        case Data::kDTBoolean: return dateFromNumber(v.number.AsFloat());
        default: return std::nullopt;
    }
}

std::optional<fmx::DateTime> timeOf(const Data::Impl& v) {
    switch (v.type) {
        case Data::kDTTime:
        case Data::kDTTimeStamp: return timePart(v.dateTime);
        case Data::kDTText: {
            const std::string text = utf8FromUnits(units(v.text));
            // Text is tried as a time first, then as a timestamp whose time part alone is kept.
            if (auto time = parseTime(text)) return time;
            if (auto stamp = parseTimestamp(text)) return timePart(*stamp);
            return std::nullopt;
        }
        case Data::kDTNumber:
        case Data::kDTBoolean: return timeFromSeconds(v.number.AsFloat());
        default: return std::nullopt;
    }
}

std::optional<fmx::DateTime> timestampOf(const Data::Impl& v) {
    switch (v.type) {
        case Data::kDTTimeStamp: return v.dateTime;
        // A date gets the time fields of a default-constructed DateTime.
        case Data::kDTDate: return withTime(datePart(v.dateTime), fmx::DateTime());
        // A time is placed on the date that day number 1 gives.
        case Data::kDTTime: return withTime(dateFromNumber(1), v.dateTime);
        case Data::kDTText: {
            const std::string text = utf8FromUnits(units(v.text));
            // Here the timestamp parser runs before the date parser, the reverse of dateOf, so a
            // full timestamp text keeps its time.
            if (auto stamp = parseTimestamp(text)) return stamp;
            if (auto date = parseDate(text)) return withTime(*date, fmx::DateTime());
            return std::nullopt;
        }
        case Data::kDTNumber:
        case Data::kDTBoolean: return timestampFromSeconds(v.number.AsFloat());
        default: return std::nullopt;
    }
}

}  // namespace host
