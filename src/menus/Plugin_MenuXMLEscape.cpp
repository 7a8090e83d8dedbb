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

// Whether the writer escapes the character in any text.
bool escapedEverywhere(std::uint32_t code) { return code == kEscape || !isXMLChar(static_cast<wchar_t>(code)); }

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Reads an escape as the writer writes it at `at`: U+FDD0, upper-case hexadecimal digits without a
// leading zero, ";", of a code point. Sets the code and the place after the ";".
bool readEscape(const ucstring& text, std::size_t at, std::uint32_t* code, std::size_t* next) {
    if (text[at] != kEscape) return false;
    std::size_t end = at + 1;
    std::uint32_t value = 0;
    while (end < text.size() && hexValue(text[end]) >= 0 && end - at <= 6)
        value = (value << 4) | static_cast<std::uint32_t>(hexValue(text[end++]));
    const std::size_t digits = end - at - 1;
    if (digits == 0 || end == text.size() || text[end] != L';') return false;
    if (digits > 1 && text[at + 1] == L'0') return false;
    if (value > 0x10FFFF) return false;
    *code = value;
    *next = end + 1;
    return true;
}

// Reads an escape at `at` of a character that `undone` accepts.
template <class Undone>
bool readUndone(const ucstring& text, std::size_t at, Undone undone, std::uint32_t* code, std::size_t* next) {
    return readEscape(text, at, code, next) && undone(*code);
}

// Appends text[from, to) with the escapes of characters escaped everywhere undone.
void appendUnescaped(const ucstring& text, std::size_t from, std::size_t to, ucstring& out) {
    std::uint32_t code = 0;
    std::size_t next = 0;
    while (from < to) {
        if (readUndone(text, from, escapedEverywhere, &code, &next) && next <= to) {
            out += static_cast<wchar_t>(code);
            from = next;
        } else {
            out += text[from++];
        }
    }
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
    const std::size_t at = text.find(kEscape);
    if (at == ucstring::npos) return std::move(text);
    ucstring out(text, 0, at);
    appendUnescaped(text, at, text.size(), out);
    return out;
}

ucstring menuXMLUnescapeName(ucstring&& trimmedName, bool dashIsName) {
    if (trimmedName.find(kEscape) == ucstring::npos) return std::move(trimmedName);
    const ucstring& name = trimmedName;
    std::uint32_t code = 0;
    std::size_t next = 0;
    if (dashIsName && readEscape(name, 0, &code, &next) && code == L'-' && next == name.size()) return L"-";
    const auto space = [](std::uint32_t c) { return charIsSpace(static_cast<wchar_t>(c)); };
    // The white space escaped at the front, then at the back (each escape from its end backwards).
    ucstring front;
    std::size_t first = 0;
    while (first < name.size() && readUndone(name, first, space, &code, &next)) {
        front += static_cast<wchar_t>(code);
        first = next;
    }
    ucstring back;
    std::size_t last = name.size();
    while (last > first) {
        const std::size_t start = name.rfind(kEscape, last - 1);
        if (start == ucstring::npos || start < first || !readUndone(name, start, space, &code, &next) || next != last)
            break;
        back.insert(back.begin(), static_cast<wchar_t>(code));
        last = start;
    }
    ucstring out = std::move(front);
    appendUnescaped(name, first, last, out);
    return out + back;
}

bool menuXMLHasEscape(std::string_view utf8) { return utf8.find("\xEF\xB7\x90") != std::string_view::npos; }
