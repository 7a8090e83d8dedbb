/*
 * Converts one host parameter into a QorVariable according to the host's native type. Text is read
 * through a UTF-16 buffer that the object owns and keeps between calls. extract clears the target,
 * then passes the value to extractText or to the date, time and timestamp readers, which fill
 * QorDateTimeComponents and encode them. growBuffer enlarges the buffer in steps and the
 * destructor frees it, so a reused PluginParameter does not reallocate for texts shorter than any
 * before.
 */
#include "core/Plugin_Parameter.h"

#include <new>

#include "core/Plugin_FMXText.h"
#include "values/QorVariable.h"

void PluginParameter::setBuffer(char16_t* newBuffer) { _buffer = newBuffer; }
char16_t* PluginParameter::buffer() const { return _buffer; }
void PluginParameter::setBufferSize(uint32_t newBufferSize) { _bufferSize = newBufferSize; }
uint32_t PluginParameter::bufferSize() const { return _bufferSize; }

// The buffer held at destruction is freed with delete[], whether it came from growBuffer or from
// setBuffer.
PluginParameter::~PluginParameter() { delete[] _buffer; }

void PluginParameter::extract(const fmx::Data& input, QorVariable* outResult) {
    if (outResult == nullptr) return;
    outResult->clear(true);
    // Invalid or empty host data leaves the variable cleared rather than set to empty text or
    // zero.
    if (input.GetNativeType() == fmx::Data::kDTInvalid || input.IsEmpty()) return;

    switch (input.GetNativeType()) {
        case fmx::Data::kDTText:
        // Binary data is read through its text form.
        case fmx::Data::kDTBinary:
            outResult->setStringValue(extractText(input.GetAsText()));
            break;
        case fmx::Data::kDTNumber:
            outResult->setFloatValue(input.GetAsNumber().AsFloat());
            break;
        case fmx::Data::kDTDate:
            outResult->setDateValue(extractDate(input.GetAsDate()));
            break;
        case fmx::Data::kDTTime:
            outResult->setTimeValue(extractTime(input.GetAsTime()));
            break;
        case fmx::Data::kDTTimeStamp:
            outResult->setTimestampValue(extractTimestamp(input.GetAsTimeStamp()));
            break;
        case fmx::Data::kDTBoolean:
            // A boolean is stored as an integer taken from its number form.
            outResult->setIntegerValue(input.GetAsNumber().AsLong());
            break;
        default:
            break;
    }
}

// Frees the buffer and allocates one of the next 256-unit step above `length`. A failed
// allocation leaves no buffer and a size of 0, so the next call tries again.
void PluginParameter::growBuffer(uint32_t length) {
    delete[] _buffer;
    _buffer = nullptr;
    uint32_t newSize = _bufferSize;
    do {
        newSize += kBufferStep;
    } while (newSize <= length);
    _buffer = new (std::nothrow) char16_t[newSize];
    _bufferSize = _buffer != nullptr ? newSize : 0;
}

ucstring PluginParameter::extractText(const fmx::Text& input) {
    const uint32_t length = input.GetSize();
    // The test is >= because the buffer needs one unit beyond the text for the terminator written
    // below.
    if (length >= _bufferSize) growBuffer(length);
    if (_buffer == nullptr) return ucstring();

    input.GetUnicode(_buffer, 0, length);
    _buffer[length] = 0;
    return ucstringFromUTF16(_buffer, length);
}

QorDateTime PluginParameter::extractDate(const fmx::DateTime& input) {
    QorDateTimeComponents components;
    components.year = static_cast<uint16_t>(input.GetYear());
    components.month = static_cast<uint16_t>(input.GetMonth());
    components.day = static_cast<uint16_t>(input.GetDay());
    QorDateTime result;
    result.encodeDateTime(components);
    return result;
}

QorDateTime PluginParameter::extractTime(const fmx::DateTime& input) {
    QorDateTimeComponents components;
    // A fixed date of year 1, month 1, day 1 leaves the time of day as the only varying part.
    components.year = 1;
    components.month = 1;
    components.day = 1;
    components.hour = static_cast<uint16_t>(input.GetHour());
    components.minute = static_cast<uint16_t>(input.GetMinute());
    components.second = static_cast<uint16_t>(input.GetSec());
    // Microseconds are truncated to milliseconds, so 123456 gives 123.
    components.millisecond = static_cast<uint16_t>(input.GetMicrosecond() / 1000);
    QorDateTime result;
    result.encodeDateTime(components);
    return result;
}

QorDateTime PluginParameter::extractTimestamp(const fmx::DateTime& input) {
    QorDateTimeComponents components;
    components.year = static_cast<uint16_t>(input.GetYear());
    components.month = static_cast<uint16_t>(input.GetMonth());
    components.day = static_cast<uint16_t>(input.GetDay());
    components.hour = static_cast<uint16_t>(input.GetHour());
    components.minute = static_cast<uint16_t>(input.GetMinute());
    components.second = static_cast<uint16_t>(input.GetSec());
    components.millisecond = static_cast<uint16_t>(input.GetMicrosecond() / 1000);
    QorDateTime result;
    result.encodeDateTime(components);
    return result;
}
