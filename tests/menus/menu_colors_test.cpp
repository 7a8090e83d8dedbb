/*
 * Checks the menu colour type: reading hex text in its accepted forms, writing lowercase #rrggbb,
 * rounding, clamping, and that copies are independent. Parsing allows ASCII blanks, a "#", "0x" or
 * "0X" prefix and short forms. Text it cannot read gives the unset colour, and the wide and UTF-8
 * parsers must agree on every case. Colours written out read back to the same text.
 */
#include "menus/Plugin_MenuRGB.h"

#include <gtest/gtest.h>

namespace {

// The store compares colours with the unset constant while the library loads, before other files'
// dynamic initialisers run: the constant must be built at compile time.
static_assert(_menuRGB_Unset == PluginMenuRGB(2.0, 2.0, 2.0));
static_assert(PluginMenuRGB() == _menuRGB_Unset);

struct ColorCase {
    const wchar_t* text;
    // When red is negative the case expects the unset colour, and green and blue are not checked.
    double red, green, blue;  // -1 for unset
};

TEST(MenuColors, ParseRGBHex) {
    const double unset = -1;
    const ColorCase cases[] = {
        {L"", unset, 0, 0},
        {L"#", unset, 0, 0},
        {L"  #  ", unset, 0, 0},
        {L"red", unset, 0, 0},
        {L"0x", unset, 0, 0},
        {L"#GG0000", unset, 0, 0},
        {L"#F00", 1.0, 0.0, 0.0},
        {L"f00", 1.0, 0.0, 0.0},
        {L"0xff0000", 1.0, 0.0, 0.0},
        {L" 0XFF0000 ", 1.0, 0.0, 0.0},
        {L"#80", 0x88 / 255.0, 0.0, 1.0},
        {L"#F", 1.0, 1.0, 1.0},
        {L"#1234", 0x12 / 255.0, 0x34 / 255.0, 1.0},
        {L"#12345", 0x12 / 255.0, 0x34 / 255.0, 1.0},
        {L"#12345678", 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0},
        {L"#12 34 56", 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0},
        {L"#\u0166\u0166\u0166", unset, 0, 0},  // only ASCII digits count
        {L"#\u00A0F00", unset, 0, 0},          // and only ASCII blanks
        {L"#a0B1c2", 0xA0 / 255.0, 0xB1 / 255.0, 0xC2 / 255.0},
        {L"#12345g", unset, 0, 0},
        {L"#12 456", 0x12 / 255.0, 0x45 / 255.0, 1.0},
    };
    for (const ColorCase& c : cases) {
        const PluginMenuRGB color = parseRGBHex(c.text);
        // The text's UTF-8 bytes give the same colour.
        EXPECT_EQ(parseRGBHexUTF8(std::string_view(ucstringToUTF8String(c.text))), color) << c.text;
        if (c.red < 0) {
            EXPECT_EQ(color, _menuRGB_Unset) << c.text;
            continue;
        }
        EXPECT_EQ(color, PluginMenuRGB(c.red, c.green, c.blue)) << c.text;
    }
}

TEST(MenuColors, GetRGBHexAndRounding) {
    EXPECT_EQ(getRGBHex(PluginMenuRGB(1.0, 0.0, 0.0)), L"#ff0000");
    // 0.5 * 255 = 127.5, and intRound takes a half down to 127, which gives 7f.
    EXPECT_EQ(getRGBHex(PluginMenuRGB(0.5, 0.5, 0.5)), L"#7f7f7f");
    EXPECT_EQ(getRGBHex(PluginMenuRGB(0x12 / 255.0, 0xab / 255.0, 0.0)), L"#12ab00");
    // The negative red is written as 00 rather than wrapping or failing.
    EXPECT_EQ(getRGBHex(PluginMenuRGB(-0.5, 1.0, 0.0)), L"#00ff00");  // out of range is kept in 0-255
    EXPECT_EQ(intRound(127.5), 127);
    EXPECT_EQ(intRound(127.51), 128);
    EXPECT_EQ(intRound(3.0), 3);
    EXPECT_EQ(intRound(0.49), 0);
}

TEST(MenuColors, SanitizeAndCompare) {
    PluginMenuRGB color(2.0, -0.5, 1.5);
    // sanitize lowers components above 1.0 to 1.0, and the negative green stays -0.5.
    color.sanitize();
    EXPECT_EQ(color, PluginMenuRGB(1.0, -0.5, 1.0));
    EXPECT_EQ(PluginMenuRGB(), _menuRGB_Unset);
    EXPECT_NE(PluginMenuRGB(1.0, 1.0, 1.0), _menuRGB_Unset);
    // Changing the copy's blue leaves the original's 1.0 untouched.
    PluginMenuRGB copy = color;
    copy.setBlue(0.25);
    EXPECT_EQ(copy.blue(), 0.25);
    EXPECT_EQ(color.blue(), 1.0);
}

TEST(MenuColors, WrittenColorsReadBack) {
    // For two-digit lowercase text, parsing and writing again must give back the same string.
    for (const wchar_t* text : {L"#000000", L"#ffffff", L"#0a1b2c", L"#7f8081"}) EXPECT_EQ(getRGBHex(parseRGBHex(text)), text);
}

}  // namespace
