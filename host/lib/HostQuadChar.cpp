/*
 * Holds four characters for QuadChar, defaulting to spaces. The C-string constructor copies up to
 * four and stops at a terminator, so "GIF" becomes "GIF" followed by a space. Locale only keeps
 * its type.
 */
#include <cstring>

#include "fmx/FMXInterface.h"

namespace fmx {

QuadChar::QuadChar() : chars_{' ', ' ', ' ', ' '} {}
QuadChar::QuadChar(char c0, char c1, char c2, char c3) : chars_{c0, c1, c2, c3} {}
QuadChar::QuadChar(const char* fourChars) : QuadChar() {
    if (fourChars == nullptr) return;
    for (int i = 0; i < 4 && fourChars[i] != '\0'; ++i) chars_[i] = fourChars[i];
}

// The index is masked with 3, so index 5 reaches character 1 and no index leaves the array.
char QuadChar::operator[](int i) const { return chars_[i & 3]; }
char& QuadChar::operator[](int i) { return chars_[i & 3]; }
bool QuadChar::operator==(const QuadChar& other) const { return std::memcmp(chars_, other.chars_, 4) == 0; }

uint32_t QuadChar::AsUInt32() const {
    uint32_t value = 0;
    // The first character goes into the top byte. SetMacType writes the bytes back in the same
    // order, so the two calls invert each other.
    for (char c : chars_) value = (value << 8) | static_cast<uint8_t>(c);
    return value;
}

void QuadChar::SetMacType(uint32_t value) {
    for (int i = 3; i >= 0; --i, value >>= 8) chars_[i] = static_cast<char>(value & 0xFF);
}

Locale::Locale(int32_t type) : type_(type) {}
Locale::Locale(const Locale& other) = default;
Locale& Locale::operator=(const Locale& other) = default;
Locale::~Locale() = default;
int32_t Locale::GetType() const { return type_; }

}  // namespace fmx
