/*
 * Builds the narrow text for what(): printable ASCII is kept and every other character becomes
 * '?'.
 */
#include "forms/FormsTypes.h"

namespace forms {

Exception::Exception(std::wstring message) : message_(std::move(message)) {
    narrow_.reserve(message_.size());
    for (wchar_t c : message_) narrow_ += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
}

}  // namespace forms
