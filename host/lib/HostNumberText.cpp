/*
 * Converts between FixPt numbers and their text. parseNumber first tries a strict decimal pattern
 * and falls back to extractDigits, then fromDecimal turns the decimal string into a FixPt: exactly
 * through int64 when it is whole and fits, otherwise through double. numberText prints integers
 * whole and other values with the number's precision, then trims trailing zeros.
 */
#include "HostNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>
#include <vector>

namespace host {

namespace {

// Trimming applies only when there is a point, so "100" keeps its zeros. "2.500" becomes "2.5",
// "3.000" becomes "3", and "-0.000" becomes "-0" and then "0".
std::string trimmedFraction(std::string text) {
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

fmx::FixPt fromDecimal(const std::string& digits) {
    fmx::FixPt number;
    const bool whole = digits.find_first_of(".eE") == std::string::npos;
    int64_t integer = 0;
    // std::from_chars rejects a leading '+', so it is skipped here. A whole number too large for
    // int64, such as twenty nines, fails the first parse and falls through to the double parse.
    const char* first = digits.data() + (digits[0] == '+' ? 1 : 0);
    if (whole) {
        const auto [end, error] = std::from_chars(first, digits.data() + digits.size(), integer);
        if (error == std::errc() && end == digits.data() + digits.size()) {
            number.AssignInt64(integer);
            return number;
        }
    }
    double value = 0;
    std::from_chars(first, digits.data() + digits.size(), value);
    number.AssignDouble(value);
    return number;
}

// The host's reading of a number out of any text.
std::optional<std::string> extractDigits(const std::string& text) {
    std::string digits;
    bool negative = false, point = false, anyDigit = false;
    // For example, "a-b.5c3" sets negative at the '-' (no digit yet), adds "0." at the point, then
    // adds 5 and 3, giving "-0.53". "12." loses its trailing point and gives "12".
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            digits += anyDigit ? "." : "0.";
            point = true;
        } else if (c == '-' && !anyDigit) {
            negative = true;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (digits.back() == '.') digits.pop_back();
    return (negative ? "-" : "") + digits;
}

}  // namespace

std::string numberText(const fmx::FixPt& number) {
    // The bound is 2^63. Beyond it AsLong64 cannot hold the value, so the text is made from the
    // double instead.
    if (number.IsInteger() && std::fabs(number.AsFloat()) <= 9223372036854775808.0) {
        return std::to_string(number.AsLong64());
    }
    const double value = number.AsFloat();
    if (!std::isfinite(value)) return "?";
    // The largest finite double has 309 integer digits. The extra 330 covers those digits plus the
    // sign, the point and the terminator, on top of the precision digits.
    std::vector<char> buffer(static_cast<size_t>(number.GetPrecision()) + 330);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", number.GetPrecision(), value);
    return trimmedFraction(buffer.data());
}

std::optional<fmx::FixPt> parseNumber(const std::string& text) {
    static const std::regex plain(R"(\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*)");
    std::smatch match;
    std::string digits;
    if (std::regex_match(text, match, plain)) {
        digits = match[1];
        // The strict pattern allows a bare leading point, and fromDecimal gets a zero put before
        // it: ".5" becomes "0.5" and "-.5" becomes "-0.5".
        if (digits[0] == '.' || (digits.size() > 1 && digits[1] == '.' && (digits[0] == '-' || digits[0] == '+'))) {
            digits.insert(digits[0] == '.' ? 0 : 1, "0");
        }
    } else {
        auto extracted = extractDigits(text);
        if (!extracted) return std::nullopt;
        digits = *extracted;
    }
    return fromDecimal(digits);
}

}  // namespace host
