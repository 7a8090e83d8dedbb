// File names cross to the operating system as UTF-8 bytes, converted here and never through the locale.
// Characters above U+FFFF stay whole; a value that is no character is written as U+FFFD.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace io {

MVDESKTOP_API std::string utf8FromWide(const std::wstring& text);
// The same bytes, appended to out.
MVDESKTOP_API void appendUtf8FromWide(std::string& out, const wchar_t* begin, const wchar_t* end);
// Bytes that are not UTF-8 are read one character each (Latin-1), so that no name is lost.
MVDESKTOP_API std::wstring wideFromUtf8(const std::string& bytes);

}  // namespace io
