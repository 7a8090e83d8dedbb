// Helpers shared by the fuzz targets: the fuzzer's bytes as UTF-8 text, as lines, and a leading
// control byte that picks a variant of the call.
#pragma once

#include "text/StringFunctions.h"
#include "text/StringList.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzinput {

inline std::string bytes(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline ucstring text(const uint8_t* data, std::size_t size) { return ucstringFromUTF8String(bytes(data, size)); }

inline ucstringlist lines(const uint8_t* data, std::size_t size) {
    ucstringlist result;
    stringlistSplitStringByLines(result, text(data, size));
    return result;
}

// Takes the first byte as a control value (0 when there is none) and steps past it.
inline uint8_t control(const uint8_t*& data, std::size_t& size) {
    if (size == 0) return 0;
    const uint8_t value = data[0];
    ++data;
    --size;
    return value;
}

// Takes up to eight bytes as a signed 64-bit number, least significant first (fewer when the input
// ends), and steps past them: every value from INT64_MIN to INT64_MAX can be drawn.
inline int64_t control64(const uint8_t*& data, std::size_t& size) {
    uint64_t value = 0;
    for (unsigned shift = 0; shift < 64 && size > 0; shift += 8) value |= uint64_t{control(data, size)} << shift;
    return static_cast<int64_t>(value);
}

}  // namespace fuzzinput
