// UTF-8 and UTF-16 at the edges of the host library. Host text is UTF-16; the host model keeps names
// and texts as UTF-8. A lone surrogate has no UTF-8 form and becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "HostApi.h"

namespace host {

MVHOST_API std::u16string unitsFromUtf8(std::string_view utf8);
MVHOST_API std::string utf8FromUnits(std::u16string_view units);

}  // namespace host
