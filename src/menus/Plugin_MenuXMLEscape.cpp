// The escapes of menu names and values in XML attribute values.
#include "menus/Plugin_MenuXMLEscape.h"

#include <cstdint>

namespace {

constexpr wchar_t kEscape = L'\uFDD0';

// Whether XML 1.0 can hold the character.
bool isXMLChar(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x20) return code == 0x9 || code == 0xA || code == 0xD;
    if (code < 0xD800) return true;
    if (code < 0xE000) return false;
    if (code < 0x10000) return code != 0xFFFE && code != 0xFFFF;
    return code <= 0x10FFFF;
}

void appendEscape(ucstring& out, wchar_t c) {
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    auto code = static_cast<std::uint32_t>(c);
    wchar_t digits[8];
    int count = 0;
    do {
        digits[count++] = kDigits[code & 0xF];
        code >>= 4;
    } while (code != 0);
    out += kEscape;
    while (count > 0) out += digits[--count];
    out += L';';
}

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

ucstring menuXMLEscape(const ucstring& text) {
    ucstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
            case L'&': out += L"&amp;"; break;
            case L'<': out += L"&lt;"; break;
            case L'\'': out += L"&apos;"; break;
            case L'\r': out += L"&#13;"; break;
            case L'\n': out += L"&#10;"; break;
            case L'\t': out += L"&#9;"; break;
            default:
                if (c == kEscape || !isXMLChar(c))
                    appendEscape(out, c);
                else
                    out += c;
                break;
        }
    }
    return out;
}

ucstring menuXMLEscapeName(const ucstring& encodedName, bool dashIsName) {
    if (dashIsName && encodedName == L"-") {
        ucstring out;
        appendEscape(out, L'-');
        return out;
    }
    // White space at either end is escaped too: the reader trims a name before it undoes escapes.
    std::size_t first = 0;
    std::size_t last = encodedName.size();
    while (first < last && charIsSpace(encodedName[first])) ++first;
    while (last > first && charIsSpace(encodedName[last - 1])) --last;
    if (first == 0 && last == encodedName.size()) return menuXMLEscape(encodedName);
    ucstring out;
    for (std::size_t at = 0; at < first; ++at) appendEscape(out, encodedName[at]);
    out += menuXMLEscape(encodedName.substr(first, last - first));
    for (std::size_t at = last; at < encodedName.size(); ++at) appendEscape(out, encodedName[at]);
    return out;
}

ucstring menuXMLUnescape(ucstring&& text) {
    std::size_t at = text.find(kEscape);
    if (at == ucstring::npos) return std::move(text);
    ucstring out(text, 0, at);
    while (at < text.size()) {
        const wchar_t c = text[at];
        if (c == kEscape) {
            std::uint32_t code = 0;
            std::size_t end = at + 1;
            while (end < text.size() && end - at <= 8 && hexValue(text[end]) >= 0)
                code = (code << 4) | static_cast<std::uint32_t>(hexValue(text[end++]));
            if (end > at + 1 && end - at <= 9 && end < text.size() && text[end] == L';') {
                out += static_cast<wchar_t>(code);
                at = end + 1;
                continue;
            }
        }
        out += c;
        ++at;
    }
    return out;
}

bool menuXMLHasEscape(std::string_view utf8) { return utf8.find("\xEF\xB7\x90") != std::string_view::npos; }
