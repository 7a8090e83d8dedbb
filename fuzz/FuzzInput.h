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

}  // namespace fuzzinput
