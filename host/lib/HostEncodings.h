// The host encodings of the text byte forms, converted by ICU. Characters an encoding cannot hold
// become '?'. Encodings without an ICU converter of their own use the nearest one:
// Mac Japanese -> Shift_JIS, Mac Korean -> EUC-KR, Korean Johab -> windows-949,
// Mac traditional Chinese -> Big5, Mac simplified Chinese -> GB2312, Mac Arabic -> windows-1256,
// Mac Hebrew -> windows-1255. Encoding 0 is the host model's native encoding. Single-byte encodings
// are converted by a table made from their converter, with the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The ICU converter of a host encoding number, or an empty text when the number is not one.
std::string icuConverterFor(int32_t encoding);

// Converts whole characters while they fit into `capacity` bytes; answers the bytes written.
size_t encodeUnits(std::u16string_view units, int32_t encoding, char* buffer, size_t capacity);
std::string encodeUnits(std::u16string_view units, int32_t encoding);
std::u16string decodeBytes(std::string_view bytes, int32_t encoding);

}  // namespace host
