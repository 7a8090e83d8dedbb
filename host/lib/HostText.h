// Shared by the text object and the newer GetBytesEx: the byte form of a range of a text.
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"

namespace host {

// Writes units [position, position + size) of `text` in `encoding` into `buffer`, whole characters
// only, with a zero byte after them when room is left; answers the bytes written (zero not counted).
uint32_t writeTextBytes(const fmx::Text& text, char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size,
                        int32_t encoding);

}  // namespace host
