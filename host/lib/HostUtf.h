// UTF-8 and UTF-16 at the edges of the host library. Host text is UTF-16; the host model keeps names
// and texts as UTF-8. A lone surrogate has no UTF-8 form and becomes U+FFFD.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "HostApi.h"

namespace host {

MVHOST_API std::u16string unitsFromUtf8(std::string_view utf8);
MVHOST_API std::string utf8FromUnits(std::u16string_view units);
// The UTF-16 units that well-formed UTF-8 makes; false (nothing counted) at an ill-formed sequence.
MVHOST_API bool countWellFormedUtf8(std::string_view utf8, size_t* units);
// Decodes well-formed UTF-8, handing the units to `sink` a piece at a time.
MVHOST_API void decodeWellFormedUtf8(std::string_view utf8, const std::function<void(const char16_t*, size_t)>& sink);

}  // namespace host
