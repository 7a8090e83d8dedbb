/*
 * Colour text is parsed and colours are formatted as "#rrggbb". Wide and UTF-8 text share one
 * template parser, which reads "#rrggbb" directly and scans every other form with blanks, "#" or
 * "0x" allowed. intRound sets how components round on the way back to hex.
 */
#include "menus/Plugin_MenuRGB.h"

#include "text/StringAscii.h"

#include <array>
#include <cmath>
#include <cstdint>

// Only the upper bound is clamped; a component below 0.0 is left as it is.
void PluginMenuRGB::sanitize() {
    if (red_ > 1.0) red_ = 1.0;
    if (green_ > 1.0) green_ = 1.0;
    if (blue_ > 1.0) blue_ = 1.0;
}

namespace {

// Characters are compared as code units: only ASCII ones can be digits, signs or blanks, so wide
// text and its UTF-8 bytes (where every other character is made of bytes above 0x7F) give the same
// answer.
template <class Char>
int hexDigitValue(Char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Each byte's share of 255, worked out once.
constexpr auto kComponents = [] {
    std::array<double, 256> shares{};
    for (int i = 0; i < 256; ++i) shares[i] = i / 255.0;
    return shares;
}();

// The two digits make one byte, high * 16 + low: digits 8 and 0 give 128, and 128 / 255 is about
// 0.502.
double componentFromDigits(int high, int low) { return kComponents[high * 16 + low]; }

template <class Char>
PluginMenuRGB parseRGBHexText(const Char* text, std::size_t size) {
    // The usual form, "#rrggbb", is read directly.
    if (size == 7 && text[0] == '#') {
        int digits[6];
        bool hex = true;
        for (int i = 0; i < 6; ++i) {
            digits[i] = hexDigitValue(text[i + 1]);
            hex &= digits[i] >= 0;
        }
        // If any of the six is not a hex digit, the text goes on to the general scan below
        // instead.
        if (hex)
            return PluginMenuRGB(componentFromDigits(digits[0], digits[1]), componentFromDigits(digits[2], digits[3]),
                                 componentFromDigits(digits[4], digits[5]));
    }
    PluginMenuRGB color = _menuRGB_Unset;
    std::size_t begin = 0;
    std::size_t end = size;
    auto trim = [&] {
        while (begin < end && narrowIsSpace(text[begin])) ++begin;
        while (end > begin && narrowIsSpace(text[end - 1])) --end;
    };
    trim();
    if (begin == end) return color;
    if (text[begin] == '#') {
        ++begin;
    } else if (end - begin >= 2 && text[begin] == '0' && (text[begin + 1] == 'x' || text[begin + 1] == 'X')) {
        begin += 2;
    }
    trim();
    if (begin == end) return color;

    // Blanks between digits are skipped, and digits after the sixth are counted but not stored.
    int digits[6] = {};
    std::size_t count = 0;
    for (std::size_t at = begin; at < end; ++at) {
        if (narrowIsSpace(text[at])) continue;
        const int value = hexDigitValue(text[at]);
        if (value < 0) return color;
        if (count < 6) digits[count] = value;
        ++count;
    }
    // One to three digits are each doubled, so "#f80" gives ff, 88 and 00. With four or five
    // digits, blue is not set. Any component left out stays at 2.0 until sanitize makes it 1.0.
    if (count <= 3) {
        color.setRed(componentFromDigits(digits[0], digits[0]));
        if (count > 1) color.setGreen(componentFromDigits(digits[1], digits[1]));
        if (count > 2) color.setBlue(componentFromDigits(digits[2], digits[2]));
    } else {
        color.setRed(componentFromDigits(digits[0], digits[1]));
        color.setGreen(componentFromDigits(digits[2], digits[3]));
        if (count >= 6) color.setBlue(componentFromDigits(digits[4], digits[5]));
    }
    color.sanitize();
    return color;
}

}  // namespace

PluginMenuRGB parseRGBHex(const ucstring& text) { return parseRGBHexText(text.data(), text.size()); }

PluginMenuRGB parseRGBHexUTF8(std::string_view utf8) {
    // Bytes are compared as unsigned, so that no byte of a longer character passes for ASCII.
    return parseRGBHexText(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

std::int32_t intRound(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    // Only a fraction above 0.5 rounds up: 127.6 gives 128. A negative value has a fraction of 0
    // or below, so it always rounds down.
    const double fraction = std::fmod(value, 1.0);
    return static_cast<std::int32_t>(fraction > 0.5 ? std::ceil(value) : std::floor(value));
}

namespace {

ucstring componentHex(double component) {
    // A component of 0.5 gives 127.5, which becomes 127 (7f). An unset 2.0 gives 510, which is
    // clamped to 255.
    std::int32_t value = intRound(component * 255.0);
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return ucstringFromString(hexStringFromChar(static_cast<std::uint8_t>(value)));
}

}  // namespace

// An unset colour comes out as "#ffffff", because each component is clamped to 255.
ucstring getRGBHex(const PluginMenuRGB& color) {
    return L"#" + componentHex(color.red()) + componentHex(color.green()) + componentHex(color.blue());
}
