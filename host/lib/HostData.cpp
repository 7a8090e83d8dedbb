/*
 * Holds one value of a host data type behind a heap-allocated Impl that carries a type tag, a
 * locale, an empty flag and one slot for each kind of value. Each setter first resets the Impl to
 * its own kind, keeping the locale, and stores the value. If the caller asked for a different
 * native type, the setter then calls ConvertData, which reads the current value through the host
 * conversion helpers before it resets to the target type. A getter returns the stored slot when
 * the type already matches. Otherwise it refills a view field in the Impl and returns a reference
 * to it, so the next call of the same getter changes what an earlier reference shows.
 */
#include "HostErrors.h"
#include "HostNumberText.h"
#include "HostObjects.h"
#include "HostValueForms.h"

namespace fmx {

namespace {

// Empties a value and gives it a new type, keeping its locale.
void reset(Data::Impl& v, int32_t type) {
    // The locale is saved first because assigning a fresh Impl would replace it too.
    const Locale locale = v.locale;
    v = Data::Impl();
    v.locale = locale;
    v.type = type;
}

// Every value from kDTInvalid through kDTBoolean inclusive is accepted; anything outside that
// range makes the callers answer kParameterInvalid or fall back to kDTInvalid.
bool knownType(int32_t type) { return type >= Data::kDTInvalid && type <= Data::kDTBoolean; }
bool isNumeric(int32_t type) { return type == Data::kDTNumber || type == Data::kDTBoolean; }

// Only the date part is set, so the result reports HasDate but not HasTime.
DateTime onlyDate(const DateTime& v) {
    DateTime date;
    date.SetNormalizedDate(v.GetMonth(), v.GetDay(), v.GetYear());
    return date;
}

DateTime onlyTime(const DateTime& v) {
    DateTime time;
    time.SetNormalizedTime(v.GetHour(), v.GetMinute(), v.GetSec(), v.GetMicrosecond());
    return time;
}

}  // namespace

Data::Data() : impl_(new Impl) {}
Data::Data(const Data& other) : impl_(new Impl(*other.impl_)) {}
Data& Data::operator=(const Data& other) {
    // Copies the contents into the existing Impl, so impl_ keeps pointing at the same allocation.
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}
Data::~Data() { delete impl_; }

int32_t Data::GetNativeType() const { return impl_->type; }

// Text and binary values are judged by their content. A binary value with no streams still counts
// as filled when it carries a file name.
bool Data::IsEmpty() const {
    switch (impl_->type) {
        case kDTText: return impl_->text.GetSize() == 0;
        case kDTBinary: return impl_->binary.GetCount() == 0 && impl_->binary.impl()->fileName.empty();
        default: return impl_->empty;
    }
}

const Text& Data::GetAsText() const {
    if (impl_->type == kDTText) return impl_->text;
    // Rebuilt on every call from the current value; the text slot is returned directly only for
    // text.
    host::units(impl_->textView) = host::textOf(*impl_);
    return impl_->textView;
}

const FixPt& Data::GetAsNumber() const {
    if (impl_->type == kDTNumber || impl_->type == kDTBoolean) return impl_->number;
    impl_->numberView = host::numberOf(*impl_);
    return impl_->numberView;
}

const DateTime& Data::GetAsDate() const {
    // When the value cannot be read as a date, a default DateTime with neither part set is
    // returned instead of an error.
    impl_->dateView = host::dateOf(*impl_).value_or(DateTime());
    return impl_->dateView;
}

const DateTime& Data::GetAsTime() const {
    impl_->timeView = host::timeOf(*impl_).value_or(DateTime());
    return impl_->timeView;
}

const DateTime& Data::GetAsTimeStamp() const {
    impl_->timestampView = host::timestampOf(*impl_).value_or(DateTime());
    return impl_->timestampView;
}

// Always converts through numberOf, even when the value is already a number.
bool Data::GetAsBoolean() const { return host::numberOf(*impl_).AsBool(); }
const BinaryData& Data::GetBinaryData() const { return impl_->binary; }
const Locale& Data::GetLocale() const { return impl_->locale; }

// The value is stored as text before any conversion. If ConvertData then fails, the Data keeps the
// text and the error code is still returned.
errcode Data::SetAsText(const Text& text, const Locale& locale, int32_t nativeType) {
    if (!knownType(nativeType)) return host::kParameterInvalid;
    reset(*impl_, kDTText);
    impl_->text = text;
    impl_->empty = false;
    // Set after reset because reset restores the previous locale.
    impl_->locale = locale;
    return nativeType == kDTText ? host::kNoError : ConvertData(nativeType);
}

errcode Data::SetAsNumber(const FixPt& number, int32_t nativeType) {
    if (!knownType(nativeType)) return host::kParameterInvalid;
    reset(*impl_, kDTNumber);
    impl_->number = number;
    impl_->empty = false;
    return nativeType == kDTNumber ? host::kNoError : ConvertData(nativeType);
}

errcode Data::SetAsDate(const DateTime& date, int32_t nativeType) {
    if (!knownType(nativeType)) return host::kParameterInvalid;
    reset(*impl_, kDTDate);
    impl_->dateTime = onlyDate(date);
    impl_->empty = false;
    return nativeType == kDTDate ? host::kNoError : ConvertData(nativeType);
}

errcode Data::SetAsTime(const DateTime& time, int32_t nativeType) {
    if (!knownType(nativeType)) return host::kParameterInvalid;
    reset(*impl_, kDTTime);
    impl_->dateTime = onlyTime(time);
    impl_->empty = false;
    return nativeType == kDTTime ? host::kNoError : ConvertData(nativeType);
}

errcode Data::SetAsTimeStamp(const DateTime& timestamp, int32_t nativeType) {
    if (!knownType(nativeType)) return host::kParameterInvalid;
    reset(*impl_, kDTTimeStamp);
    // The time is added to the same object that holds the date, so the stored stamp has both parts
    // set.
    DateTime stamp = onlyDate(timestamp);
    stamp.SetNormalizedTime(timestamp.GetHour(), timestamp.GetMinute(), timestamp.GetSec(),
                            timestamp.GetMicrosecond());
    impl_->dateTime = stamp;
    impl_->empty = false;
    return nativeType == kDTTimeStamp ? host::kNoError : ConvertData(nativeType);
}

errcode Data::SetBinaryData(const BinaryData& binary, bool /*forceBinaryNativeType*/) {
    reset(*impl_, kDTBinary);
    impl_->binary = binary;
    impl_->empty = false;
    return host::kNoError;
}

errcode Data::ConvertData(int32_t nativeType) {
    Impl& v = *impl_;
    if (nativeType == v.type) return host::kNoError;
    if (!knownType(nativeType)) return host::kParameterInvalid;
    // An empty value, or text that does not parse as a number and is going to a numeric type,
    // becomes an empty value of the target type with no error. For example, "abc" converted to
    // kDTNumber gives an empty number and kNoError.
    if (IsEmpty() || (v.type == kDTText && isNumeric(nativeType) && !host::parseNumber(host::utf8FromText(v.text)))) {
        reset(v, nativeType);
        return host::kNoError;
    }
    switch (nativeType) {
        case kDTInvalid: reset(v, kDTInvalid); return host::kNoError;
        case kDTText: {
            // The text is computed before reset, because reset clears the source value.
            const std::u16string text = host::textOf(v);
            reset(v, kDTText);
            host::units(v.text) = text;
            return host::kNoError;
        }
        case kDTNumber:
        case kDTBoolean: {
            if (v.type == kDTBinary) return host::kParameterInvalid;
            const FixPt number = host::numberOf(v);
            reset(v, nativeType);
            v.number = number;
            v.empty = false;
            return host::kNoError;
        }
        case kDTDate:
        case kDTTime:
        case kDTTimeStamp: {
            const auto value = nativeType == kDTDate   ? host::dateOf(v)
                               : nativeType == kDTTime ? host::timeOf(v)
                                                       : host::timestampOf(v);
            // An unreadable value leaves the Data unchanged and answers kParameterInvalid.
            if (!value) return host::kParameterInvalid;
            reset(v, nativeType);
            v.dateTime = *value;
            v.empty = false;
            return host::kNoError;
        }
        default: return host::kParameterInvalid;
    }
}

// An unknown type clears the value to kDTInvalid rather than failing.
void Data::Clear(int32_t newNativeType) { reset(*impl_, knownType(newNativeType) ? newNativeType : kDTInvalid); }

}  // namespace fmx
