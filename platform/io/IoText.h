// File names cross to the operating system as UTF-8 bytes, converted here and never through the locale.
// Characters above U+FFFF stay whole; a value that is no character is written as U+FFFD.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace io {

MVDESKTOP_API std::string utf8FromWide(const std::wstring& text);
// The same bytes, appended to out.
MVDESKTOP_API void appendUtf8FromWide(std::string& out, const wchar_t* begin, const wchar_t* end);
// Bytes that are not UTF-8 are read one unit each, as the lone surrogates U+DC80 to U+DCFF (no UTF-8
// decodes to those), and utf8FromWide writes them back as those bytes: a name read from a listing
// names that entry again, and no other (a name read as Latin-1 could name its neighbour).
MVDESKTOP_API std::wstring wideFromUtf8(const std::string& bytes);

}  // namespace io
