/*
 * Converts between wide text and UTF-8 bytes so that any byte string survives a round trip:
 * well-formed sequences become characters, and every other byte above 0x7F becomes one code unit
 * in U+DC80 to U+DCFF, which appendUtf8 writes back as that byte.
 */
#include "io/IoText.h"

namespace io {
namespace {

// Bytes that are not UTF-8 stand in wide text as U+DC80 to U+DCFF, which no UTF-8 decodes to.
constexpr char32_t kRawByteBase = 0xDC00;

bool isRawByte(char32_t c) { return c >= kRawByteBase + 0x80 && c <= kRawByteBase + 0xFF; }

void appendUtf8(std::string& out, char32_t c) {
    // This test must come before the surrogate check below, which would otherwise turn U+DC80 to
    // U+DCFF into U+FFFD; U+DCFF, for example, goes out as the single byte 0xFF.
    if (isRawByte(c)) {
        out += static_cast<char>(c - kRawByteBase);
        return;
    }
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the well-formed sequence at bytes[at], 0 when there is none; its value in *out.
std::size_t readSequence(const std::string& bytes, std::size_t at, char32_t* out) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t value = 0;
    // Leads 0xC0 and 0xC1, which could only start overlong forms, and 0xF5 and above are refused
    // here, as are stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Overlong forms are refused by their value: E0 80 80 decodes to 0, below 0x800, so it answers
    // 0 and each of its bytes is then read raw.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *out = value;
    return length;
}

}  // namespace

std::string utf8FromWide(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    appendUtf8FromWide(out, text.data(), text.data() + text.size());
    return out;
}

void appendUtf8FromWide(std::string& out, const wchar_t* begin, const wchar_t* end) {
    for (const wchar_t* at = begin; at != end; ++at) appendUtf8(out, static_cast<char32_t>(*at));
}

std::wstring wideFromUtf8(const std::string& bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t value = 0;
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // ASCII bytes skip readSequence. A byte that starts no well-formed sequence, such as a
        // lone 0xC3 at the end, becomes U+DCC3, and reading resumes at the next byte.
        const std::size_t length = byte < 0x80 ? 0 : readSequence(bytes, at, &value);
        if (length == 0) {
            out += static_cast<wchar_t>(byte < 0x80 ? byte : kRawByteBase + byte);
            ++at;
        } else {
            out += static_cast<wchar_t>(value);
            at += length;
        }
    }
    return out;
}

}  // namespace io
