/*
 * Turns directive text into pieces. trim strips surrounding blanks, and splitWords breaks a line
 * into words, unescaping quoted words. splitAtSemicolons cuts text at top-level semicolons and
 * keeps quotes, escapes and parentheses exactly as written. The two parse functions accept a
 * decimal string only when all of it is a number. wideToUtf8 encodes each wide character, by its
 * code value alone, into one to four UTF-8 bytes.
 */
#include "Words.h"

#include <charconv>

namespace fmhost {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Empty or all-blank text gives the empty string, which also keeps find_last_not_of from being
    // called on text with no kept character.
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<std::vector<std::string>> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) return words;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                // A backslash escapes only a quotation mark or another backslash; any other
                // backslash is kept as written, so "a\b" gives the word a\b.
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
                word += text[i++];
            }
            // The text ended before the closing quotation mark.
            if (i >= text.size()) return std::nullopt;
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
        }
        // A quoted "" is kept as an empty word rather than dropped.
        words.push_back(word);
    }
}

std::vector<std::string> splitAtSemicolons(const std::string& text) {
    // Starts with one empty part, so empty text gives one empty part and "a;" gives the two parts
    // "a" and "".
    std::vector<std::string> parts(1);
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes an escape pair is copied together, so \" does not close the quote and
            // a following semicolon stays inside it.
            if (c == '\\' && i + 1 < text.size()) {
                parts.back() += c;
                parts.back() += text[++i];
                continue;
            }
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (c == ';' && depth == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    for (auto& part : parts) part = trim(part);
    return parts;
}

std::optional<long long> parseWhole(const std::string& text, long long low, long long high) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading '+' or blanks, so "+5" and " 5" are rejected. Trailing
    // characters, out-of-range values and overflow are rejected too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<unsigned long long> parseUnsigned(const std::string& text) {
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars for an unsigned type takes no minus sign, so "-1" gives nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string wideToUtf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        // For example, U+00E9 is below 0x800 and takes two bytes: 0xC0|(0xE9>>6) = 0xC3, then
        // 0x80|(0xE9&0x3F) = 0xA9.
        const auto code = static_cast<char32_t>(c);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace fmhost
