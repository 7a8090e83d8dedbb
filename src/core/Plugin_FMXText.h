// Wide text into host text: UTF-32 code points become UTF-16 units, pairs above U+FFFF.
#pragma once

#include <string>

#include "fmx/FMXInterface.h"

void ucstringToFMXText(const std::wstring& source, fmx::Text& outText);
fmx::Text hostText(const std::wstring& source);
fmx::Text hostText(const std::string& utf8);
// Sets the text as the host value of type text in the locale.
void setHostTextResult(const std::wstring& text, fmx::Data& outData, const fmx::Locale& locale);
std::u16string ucstringToUTF16(const std::wstring& source);
void ucstringAppendUTF16(const std::wstring& source, std::u16string* outUnits);

// Host UTF-16 into wide text; a surrogate pair becomes one character, a lone half U+FFFD, except
// U+DC80-U+DCFF: those stand for the bytes of a file name that is not UTF-8 (as a listing hands such a
// name out) and stay, so that the name names that file again.
std::wstring ucstringFromUTF16(const char16_t* units, size_t count);
// A NUL-terminated host UTF-16 text; null gives the empty text.
std::wstring ucstringFromUTF16CStr(const char16_t* units);
