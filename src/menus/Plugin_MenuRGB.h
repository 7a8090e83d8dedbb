// A menu colour: three components in 0.0 to 1.0. The constant _menuRGB_Unset (2.0 in every
// component) means that no colour is set; a default-constructed colour is unset. The constant is
// built at compile time: the menu store reads it while the library loads, before dynamic initialisers
// of other files have run.
#pragma once

#include "text/StringFunctions.h"

#include <cstdint>
#include <string_view>

class PluginMenuRGB {
public:
    constexpr PluginMenuRGB() = default;
    constexpr PluginMenuRGB(double newRed, double newGreen, double newBlue)
        : red_(newRed), green_(newGreen), blue_(newBlue) {}
    constexpr PluginMenuRGB(const PluginMenuRGB&) = default;
    constexpr PluginMenuRGB& operator=(const PluginMenuRGB&) = default;

    virtual void setRed(double value) { red_ = value; }
    virtual double red() const { return red_; }
    virtual void setGreen(double value) { green_ = value; }
    virtual double green() const { return green_; }
    virtual void setBlue(double value) { blue_ = value; }
    virtual double blue() const { return blue_; }
    constexpr virtual ~PluginMenuRGB() {}

    constexpr bool operator==(const PluginMenuRGB& other) const {
        return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_;
    }
    constexpr bool operator!=(const PluginMenuRGB& other) const { return !(*this == other); }

    // Every component above 1.0 becomes 1.0, so an unset component becomes 1.0 too.
    void sanitize();

private:
    double red_ = 2.0;
    double green_ = 2.0;
    double blue_ = 2.0;
};

inline constexpr PluginMenuRGB _menuRGB_Unset{2.0, 2.0, 2.0};

// "#rgb", "#rrggbb", "0xrrggbb" and the other forms of the colour text; unset when it is not a colour.
PluginMenuRGB parseRGBHex(const ucstring& text);
// The same from the text's UTF-8 bytes.
PluginMenuRGB parseRGBHexUTF8(std::string_view utf8);
// "#" and six lower-case hexadecimal digits; components are rounded with intRound and kept in 0-255.
ucstring getRGBHex(const PluginMenuRGB& color);
// Rounds up when the fraction is greater than 0.5, else down: 127.5 gives 127.
std::int32_t intRound(double value);
