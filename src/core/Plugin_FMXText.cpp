/*
 * Converts between the plug-in's wide text, which holds one UTF-32 code point per wchar_t, and the
 * host's UTF-16 text. On the way out, ucstringAppendUTF16 does the unit work, and the other
 * helpers wrap its result as a u16string, an fmx::Text or a text-typed fmx::Data. On the way in,
 * ucstringFromUTF16 joins surrogate pairs back into code points. Both directions keep the units
 * U+DC80-U+DCFF as single units, so a file name that uses them names the same file after a round
 * trip.
 */
#include "core/Plugin_FMXText.h"

#include "text/StringFunctions.h"

void ucstringAppendUTF16(const std::wstring& source, std::u16string* outUnits) {
    std::u16string& units = *outUnits;
    for (wchar_t ch : source) {
        auto cp = static_cast<uint32_t>(ch);
        // Example U+1F600: after the subtraction it is 0xF600, which gives the high unit 0xD800 +
        // 0x3D = 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else if (cp > 0x10FFFF) {
            units.push_back(u'\uFFFD');
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
}

std::u16string ucstringToUTF16(const std::wstring& source) {
    std::u16string units;
    // One unit per character is the least the result can need; each pair grows the string past
    // this reserve.
    units.reserve(source.size());
    ucstringAppendUTF16(source, &units);
    return units;
}

void ucstringToFMXText(const std::wstring& source, fmx::Text& outText) {
    const std::u16string units = ucstringToUTF16(source);
    outText.AssignUnicodeWithLength(units.data(), static_cast<uint32_t>(units.size()));
}

fmx::Text hostText(const std::wstring& source) {
    fmx::Text text;
    ucstringToFMXText(source, text);
    return text;
}

fmx::Text hostText(const std::string& utf8) { return hostText(ucstringFromUTF8String(utf8)); }

void setHostTextResult(const std::wstring& text, fmx::Data& outData, const fmx::Locale& locale) {
    outData.SetAsText(hostText(text), locale, fmx::Data::kDTText);
}

namespace {

// U+DC80-U+DCFF: a byte of a file name that is not UTF-8, as the plug-in hands such a name out.
bool standsForAByte(uint32_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

}  // namespace

std::wstring ucstringFromUTF16(const char16_t* units, size_t count) {
    std::wstring text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool nextIsLow = i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (high && nextIsLow) {
            // This reverses the pairing: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, and the extra increment consumes the low unit.
            text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF && !standsForAByte(unit)) {
            text.push_back(L'\uFFFD');
        } else {
            text.push_back(static_cast<wchar_t>(unit));
        }
    }
    return text;
}

std::wstring ucstringFromUTF16CStr(const char16_t* units) {
    if (units == nullptr) return std::wstring();
    size_t count = 0;
    while (units[count] != 0) ++count;
    return ucstringFromUTF16(units, count);
}
