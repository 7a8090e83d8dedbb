#include <gtest/gtest.h>

#include "forms/Drawing.h"
#include "forms/ResourceSet.h"
#include "forms/TextMeasurer.h"

namespace {

using forms::Size;

TEST(FormsTextBoxTest, LinesWrapAndStackInTheDialogFont) {
    forms::setTextMeasurer(nullptr);
    const forms::TextMeasurer& measurer = *forms::textMeasurer();
    const forms::Font font = forms::Font::dialogFont();
    struct Case {
        std::wstring text;
        int boxWidth, boxHeight;
        Size size;
    };
    const Case cases[] = {
        {L"", 0, 400, {0, 0}},
        {L"abc", 0, 400, {18, 14}},
        {L"ab\r\nabcd\rx\ny", 0, 400, {24, 56}},
        {L"one two three", 40, 400, {30, 42}},
        {L"one two three", 42, 400, {42, 28}},
        {L"abcdefgh", 20, 400, {18, 42}},  // a word wider than the box is cut
        {L"a\nb\nc\nd", 0, 30, {6, 28}},      // lines below the box are left out
        {L"a\nb", 0, 5, {6, 14}},             // the first line always counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(measurer.MeasureTextInBox(c.text, font, c.boxWidth, c.boxHeight), c.size) << c.boxWidth;
    }
}

TEST(FormsTextBoxTest, WrappedLinesKeepLeadingSpacesAndCutLongWords) {
    forms::setTextMeasurer(nullptr);
    const forms::TextMeasurer& measurer = *forms::textMeasurer();
    const forms::Font font = forms::Font::dialogFont();  // 6 pixels a character
    using Lines = std::vector<std::wstring>;
    struct Case {
        std::wstring text;
        int boxWidth;
        Lines lines;
    };
    const Case cases[] = {
        {L"{\n  \"a\": 1,\n    \"b\": [2]\n}", 120, {L"{", L"  \"a\": 1,", L"    \"b\": [2]", L"}"}},
        {L"one  two   three four", 60, {L"one  two", L"three four"}},  // spaces inside a line stay
        {L"ab cdefghijklm n", 30, {L"ab", L"cdefg", L"hijkl", L"m n"}},
        {L"   abc", 12, {L"  ", L"ab", L"c"}},
        {L"x y", 3, {L"x", L"y"}},  // a box narrower than one character still takes one
        {L"a\r\n\r\nb", 60, {L"a", L"", L"b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(measurer.WrapText(c.text, font, c.boxWidth), c.lines) << c.text;

    // One long word: every piece but the last is the box's width, and nothing is lost.
    const std::wstring word(100003, L'w');
    const Lines pieces = measurer.WrapText(L"go " + word, font, 600);
    ASSERT_EQ(pieces.size(), 1002u);
    EXPECT_EQ(pieces.front(), L"go");
    EXPECT_EQ(pieces[1], std::wstring(100, L'w'));
    EXPECT_EQ(pieces.back(), L"www");
}

TEST(FormsTextBoxTest, ResourceImagesByName) {
    EXPECT_EQ(forms::resourceImage(L"Plugin_Logo"), nullptr);
    forms::setResourceImage(L"Plugin_Logo", std::make_shared<forms::Bitmap>(16, 8));
    ASSERT_NE(forms::resourceImage(L"Plugin_Logo"), nullptr);
    EXPECT_EQ(forms::resourceImage(L"Plugin_Logo")->Width(), 16);
    forms::setResourceImage(L"Plugin_Logo", nullptr);
    EXPECT_EQ(forms::resourceImage(L"Plugin_Logo"), nullptr);
}

}  // namespace
