/*
 * Implements the host text object over a UTF-16 unit string held behind impl_, plus helpers that
 * move texts to and from byte encodings and UTF-8. Every ranged read (SetText, AppendText,
 * GetUnicode, writeTextBytes) clamps its range through range, so a position past the end gives an
 * empty part, not an error. GetBytes and the free writeTextBytes share one byte-writing path.
 */
#include "HostText.h"

#include <algorithm>
#include <cstring>

#include "HostEncodings.h"
#include "HostObjects.h"
#include "HostUtf.h"

namespace {

// The part of `units` that `position` and `size` select, clamped to the text.
std::u16string_view range(const std::u16string& units, uint32_t position, uint32_t size) {
    // A position at or past the end gives an empty view; otherwise size is cut to what remains.
    // For example, 5 units with position 3 and size kSize_End give units 3 and 4.
    if (position >= units.size()) return {};
    const size_t available = units.size() - position;
    return std::u16string_view(units).substr(position, std::min<size_t>(size, available));
}

}  // namespace

namespace fmx {

Text::Text() : impl_(new Impl) {}
Text::Text(const Text& other) : impl_(new Impl(*other.impl_)) {}
Text& Text::operator=(const Text& other) {
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}
Text::~Text() { delete impl_; }

uint32_t Text::GetSize() const { return static_cast<uint32_t>(impl_->units().size()); }

void Text::AssignUnicodeWithLength(const unichar16* s, uint32_t length) {
    impl_->replaceUnits(s == nullptr ? std::u16string() : std::u16string(s, length));
}

void Text::AssignWithLength(const char* s, uint32_t byteLength, int32_t encoding) {
    impl_->replaceUnits(s == nullptr ? std::u16string() : host::decodeBytes(std::string_view(s, byteLength), encoding));
}

void Text::SetText(const Text& other, uint32_t position, uint32_t size) {
    // When the whole of other is asked for, this text shares other's storage instead of copying
    // its units; any other range is copied out.
    if (position == 0 && size >= other.GetSize()) {
        impl_->shared = other.impl_->shared;
        return;
    }
    impl_->replaceUnits(std::u16string(range(other.impl_->units(), position, size)));
}

void Text::AppendText(const Text& other, uint32_t position, uint32_t size) {
    const std::u16string part(range(other.impl_->units(), position, size));
    impl_->ownUnits() += part;
}

// buffer must have room for the clamped count of units; nothing past them is written.
void Text::GetUnicode(unichar16* buffer, uint32_t position, uint32_t size) const {
    if (buffer == nullptr) return;
    const std::u16string_view part = range(impl_->units(), position, size);
    std::copy(part.begin(), part.end(), buffer);
}

void Text::GetBytes(char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size, int32_t encoding) const {
    host::writeTextBytes(*this, buffer, bufferSize, position, size, encoding);
}

uint32_t Text::Find(const Text& other, uint32_t position) const {
    // A position equal to the size is still searched, so an empty other is found there; only
    // positions beyond the end answer kSize_End.
    if (position > impl_->units().size()) return kSize_End;
    const size_t found = impl_->units().find(other.impl_->units(), position);
    return found == std::u16string::npos ? kSize_End : static_cast<uint32_t>(found);
}

}  // namespace fmx

namespace host {

uint32_t writeTextBytes(const fmx::Text& text, char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size,
                        int32_t encoding) {
    if (buffer == nullptr || bufferSize == 0) return 0;
    const std::u16string_view part = range(units(text), position, size);
    const size_t written = encodeUnits(part, encoding, buffer, bufferSize);
    // When the encoded bytes fill the buffer exactly, no zero byte is written, and the returned
    // count is then the only length.
    if (written < bufferSize) buffer[written] = '\0';
    return static_cast<uint32_t>(written);
}

fmx::Text textFromUnits(std::u16string_view source) {
    fmx::Text text;
    units(text).assign(source);
    return text;
}

fmx::Text textFromUtf8(std::string_view utf8) { return textFromUnits(unitsFromUtf8(utf8)); }

std::string utf8FromText(const fmx::Text& text) { return utf8FromUnits(units(text)); }

}  // namespace host
