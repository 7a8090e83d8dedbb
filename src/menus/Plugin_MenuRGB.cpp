#include "menus/Plugin_MenuRGB.h"

#include <cmath>
#include <cstdint>
#include <string>

const PluginMenuRGB _menuRGB_Unset(2.0, 2.0, 2.0);

void PluginMenuRGB::sanitize() {
    if (red_ > 1.0) red_ = 1.0;
    if (green_ > 1.0) green_ = 1.0;
    if (blue_ > 1.0) blue_ = 1.0;
}

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

double componentFromDigits(char high, char low) { return (hexDigitValue(high) * 16 + hexDigitValue(low)) / 255.0; }

// The digits without the white space that the hexadecimal test lets through.
std::string hexDigitsOnly(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (!(c == ' ' || (c >= '\t' && c <= '\r'))) digits += c;
    return digits;
}

}  // namespace

PluginMenuRGB parseRGBHex(const ucstring& text) {
    PluginMenuRGB color = _menuRGB_Unset;
    std::string working = stringNormalize(ucstringToUTF8String(text));
    if (working.empty()) return color;
    if (working[0] == '#') {
        working.erase(0, 1);
    } else if (working.size() >= 2 && working.compare(0, 2, "0X") == 0) {
        working.erase(0, 2);
    }
    working = stringTrim(working);
    if (working.empty() || !stringIsHex(working, true)) return color;

    const std::string digits = hexDigitsOnly(working);
    if (digits.size() <= 3) {
        color.setRed(componentFromDigits(digits[0], digits[0]));
        if (digits.size() > 1) color.setGreen(componentFromDigits(digits[1], digits[1]));
        if (digits.size() > 2) color.setBlue(componentFromDigits(digits[2], digits[2]));
    } else {
        color.setRed(componentFromDigits(digits[0], digits[1]));
        color.setGreen(componentFromDigits(digits[2], digits[3]));
        if (digits.size() >= 6) color.setBlue(componentFromDigits(digits[4], digits[5]));
    }
    color.sanitize();
    return color;
}

std::int32_t intRound(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    const double fraction = std::fmod(value, 1.0);
    return static_cast<std::int32_t>(fraction > 0.5 ? std::ceil(value) : std::floor(value));
}

namespace {

ucstring componentHex(double component) {
    std::int32_t value = intRound(component * 255.0);
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    return ucstringFromString(hexStringFromChar(static_cast<std::uint8_t>(value)));
}

}  // namespace

ucstring getRGBHex(const PluginMenuRGB& color) {
    return L"#" + componentHex(color.red()) + componentHex(color.green()) + componentHex(color.blue());
}
