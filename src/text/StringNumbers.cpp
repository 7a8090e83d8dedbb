// Numbers to and from text, digit tests and boolean parsing.
#include "text/StringFunctions.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "text/StringAscii.h"

namespace {

// These overloads let the templates below pick the narrow or wide white-space rule by character
// type.
bool isSpace(char c) { return narrowIsSpace(c); }
bool isSpace(wchar_t c) { return charIsSpace(c); }

// The value of `c` as a digit, or 36 when it is none.
template <class Char>
int digitValue(Char c) {
    // 36 is at least every allowed base, so a non-digit always fails the callers' `digit >= base`
    // or `< 16` tests; letters of either case count 10 to 35.
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    const Char upper = asciiUpper(c);
    if (upper >= 'A' && upper <= 'Z')
        return static_cast<int>(upper - 'A') + 10;
    return 36;
}

template <class S>
std::int64_t toInteger(const S& working, int base) {
    // An unsupported base reads no digits at all and gives 0.
    if (base < 2 || base > 36)
        return 0;
    std::size_t at = 0;
    while (at < working.size() && isSpace(working[at]))
        ++at;
    bool negative = false;
    if (at < working.size() && (working[at] == '+' || working[at] == '-'))
        negative = working[at++] == '-';
    // The magnitude saturates at the limit of the sign's direction.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (; at < working.size(); ++at) {
        const int digit = digitValue(working[at]);
        if (digit >= base)
            break;
        // magnitude * base + digit exceeds `limit` exactly when magnitude > (limit - digit) /
        // base. Once at the limit it stays there, because limit > (limit - digit) / base for any
        // base of 2 or more. Example: "-9223372036854775808" reaches 2^63 exactly and gives the
        // smallest value; a further digit keeps it there.
        if (magnitude > (limit - digit) / base)
            magnitude = limit;
        else
            magnitude = magnitude * base + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

// The longest leading decimal number of `working` (after white space), as narrow text.
std::string leadingDecimalNumber(const ucstring& working) {
    std::size_t at = 0;
    while (at < working.size() && charIsSpace(working[at]))
        ++at;
    std::string number;
    // `take` appends accepted units as narrow chars and counts them; only ASCII digits pass it, so
    // the narrowing loses nothing.
    auto take = [&](auto accept) {
        std::size_t taken = 0;
        while (at < working.size() && accept(working[at])) {
            number.push_back(static_cast<char>(working[at++]));
            ++taken;
        }
        return taken;
    };
    auto isSign = [](wchar_t c) { return c == '+' || c == '-'; };
    auto isDigit = [](wchar_t c) { return asciiDigit(c); };
    if (at < working.size() && isSign(working[at]))
        number.push_back(static_cast<char>(working[at++]));
    std::size_t digits = take(isDigit);
    if (at < working.size() && working[at] == '.') {
        number.push_back('.');
        ++at;
        digits += take(isDigit);
    }
    // Digits before and after the point count together, so ".5" and "5." are numbers, but "." or
    // "-" alone gives empty text and so 0.0.
    if (digits == 0)
        return std::string();
    // An exponent is taken only when a digit follows 'e' and its optional sign, so "2e" and "2e+"
    // read as 2.
    if (at < working.size() && (working[at] == 'e' || working[at] == 'E')) {
        std::size_t exponentAt = at + 1;
        if (exponentAt < working.size() && isSign(working[exponentAt]))
            ++exponentAt;
        if (exponentAt < working.size() && asciiDigit(working[exponentAt])) {
            number.push_back('e');
            ++at;
            if (isSign(working[at]))
                number.push_back(static_cast<char>(working[at++]));
            take(isDigit);
        }
    }
    return number;
}

// A C locale is made once and kept, so strtod_l reads '.' as the decimal point whatever the
// process locale is.
locale_t classicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return classic;
}

// Pads the exponent of printf-style output to three digits: 1e+08 becomes 1e+008.
void widenExponent(std::string& number) {
    const std::size_t e = number.find('e');
    if (e == std::string::npos)
        return;
    // The digits start two past 'e', after the sign that printf-style general output writes;
    // "1e+08" has two digits, gets one '0' and becomes "1e+008", while "1e+100" is left alone.
    const std::size_t digitsAt = e + 2;
    const std::size_t digits = number.size() - digitsAt;
    if (digits < 3)
        number.insert(digitsAt, 3 - digits, '0');
}

}  // namespace

bool stringIsNumeric(const ucstring& working, bool decimalOK, bool whitespaceOK, bool allowMultipleDecimals) {
    if (working.empty())
        return false;
    int decimals = 0;
    for (wchar_t c : working) {
        if (asciiDigit(c) || (whitespaceOK && charIsSpace(c)))
            continue;
        // Evaluation order matters: the decimal count rises only for a '.' that decimalOK allows.
        // No digit is required, so "." with decimalOK, or all blanks with whitespaceOK, passes;
        // "1.2.3" passes only with allowMultipleDecimals.
        if (c != '.' || !decimalOK || (++decimals > 1 && !allowMultipleDecimals))
            return false;
    }
    return true;
}

bool stringIsHex(const std::string& working, bool whitespaceOK) {
    if (working.empty())
        return false;
    // digitValue below 16 accepts exactly 0-9, a-f and A-F.
    return std::all_of(working.begin(), working.end(),
                       [&](char c) { return digitValue(c) < 16 || (whitespaceOK && narrowIsSpace(c)); });
}

std::int64_t stringToInteger(const std::string& working, int base) { return toInteger(working, base); }
std::int64_t stringToInteger(const ucstring& working, int base) { return toInteger(working, base); }

double stringToDouble(const ucstring& working) {
    const std::string number = leadingDecimalNumber(working);
    // strtod_l sees only the cut-out prefix, so text after the number never reaches it.
    return number.empty() ? 0.0 : strtod_l(number.c_str(), nullptr, classicLocale());
}

std::string stringFromInteger(std::int64_t value) {
    // 24 chars hold the longest form, the 20 characters of -9223372036854775808.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string stringFromDouble(double value, int precision) {
    // "%g" drops trailing zeros, and no double has more than 767 significant digits, so larger
    // precisions print the same text.
    constexpr int kMostDigits = 800;
    // A negative precision falls back to 6, the printf default.
    if (precision < 0)
        precision = 6;
    precision = std::min(precision, kMostDigits);
    char buffer[kMostDigits + 32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::string number(buffer, result.ptr);
    widenExponent(number);
    return number;
}

std::string hexStringFromChar(std::uint8_t value) {
    static const char digits[] = "0123456789abcdef";
    // High nibble first: 0xAB gives "ab".
    return {digits[value >> 4], digits[value & 0x0F]};
}

bool stringParseBoolean(const std::string& working) {
    const std::string normalized = stringNormalize(working);
    if (normalized == "T" || normalized == "TRUE" || normalized == "Y" || normalized == "YES" ||
        normalized == "ON")
        return true;
    // Examples after normalising: "5" and "12abc" are true, while "0", "-3" and "abc" are false;
    // an empty text holds no digit and is false.
    const bool holdsDigit = std::any_of(normalized.begin(), normalized.end(), asciiDigit<char>);
    return holdsDigit && stringToInteger(normalized, 10) > 0;
}

bool stringParseBoolean(const ucstring& working) {
    // Only ASCII counts: a unit whose low byte happens to be a letter or digit stays neither.
    std::string narrow(working.size(), '?');
    // wchar_t may be signed, hence the >= 0 test; every other unit stays '?', which is neither a
    // blank, a letter nor a digit.
    for (std::size_t at = 0; at < working.size(); ++at)
        if (working[at] >= 0 && working[at] < 0x80)
            narrow[at] = static_cast<char>(working[at]);
    return stringParseBoolean(narrow);
}
