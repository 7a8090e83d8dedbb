/*
 * Checks conversion between host text and wide strings. A whole text converts with embedded zero
 * units and characters outside the basic plane intact. A text splits into lines at every carriage
 * return, and a list joins back with carriage returns between its items.
 */
#include <gtest/gtest.h>

#include "HostValues.h"
#include "core/Plugin_HostText.h"

namespace {

TEST(PluginHostText, WholeTextZeroUnitsIncluded) {
    EXPECT_EQ(ucstringFromFMXText(testhost::text(L"")), L"");
    EXPECT_EQ(ucstringFromFMXText(testhost::text(L"a\u00e9\U0001F600z")), L"a\u00e9\U0001F600z");
    // A zero unit in the middle does not end the text, so all four units come back.
    EXPECT_EQ(ucstringFromFMXText(testhost::unitsText(std::u16string(u"ab\0c", 4))), std::wstring(L"ab\0c", 4));
}

TEST(PluginHostText, SplitsAtEveryCarriageReturn) {
    // Splitting keeps empty pieces. A trailing carriage return adds an empty last line, an empty
    // text gives one empty line, and a line feed is not a separator.
    const std::vector<std::pair<std::wstring, ucstringlist>> cases = {
        {L"a\rb\r", {L"a", L"b", L""}},
        {L"", {L""}},
        {L"\r", {L"", L""}},
        {L"one", {L"one"}},
        {L"x\n y\r\rz", {L"x\n y", L"", L"z"}},
        {L"\U0001F600\rlonger piece here\rs", {L"\U0001F600", L"longer piece here", L"s"}},
        {std::wstring(L"a\0b\r\0", 5), {std::wstring(L"a\0b", 3), std::wstring(1, L'\0')}},
    };
    for (const auto& [text, lines] : cases) {
        // The stale entry shows that the output is replaced, not appended to.
        ucstringlist result = {L"stale"};
        ucstringlistFromFMXText(testhost::text(text), &result);
        EXPECT_EQ(result, lines);
    }
    // A null output list is accepted; the test passes as long as the call returns.
    ucstringlistFromFMXText(testhost::text(L"a"), nullptr);
}

TEST(PluginHostText, JoinsWithCarriageReturnAndLeavesTheTextAloneWhenEmpty) {
    fmx::Text joined = testhost::text(L"before");
    // Three items give two separators, and the empty last item leaves the text ending in a
    // carriage return.
    ucstringlistToFMXText({L"a", L"\U0001F600", L""}, joined);
    EXPECT_EQ(ucstringFromFMXText(joined), L"a\r\U0001F600\r");

    fmx::Text untouched = testhost::text(L"before");
    ucstringlistToFMXText({}, untouched);
    EXPECT_EQ(ucstringFromFMXText(untouched), L"before");
    // A list holding one empty item also leaves the target unchanged, just as the empty list does.
    ucstringlistToFMXText({L""}, untouched);
    EXPECT_EQ(ucstringFromFMXText(untouched), L"before");
}

}  // namespace
