/*
 * Checks the error-description table and the text lookup built on it. The table's codes must equal
 * a list of inclusive ranges, expanded in order. Each lookup answers the description followed by
 * the code in parentheses. A code without a row, including a negative code or one inside a gap,
 * answers a fixed unknown-error text with the code.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/Plugin_Errors.h"

namespace {

TEST(PluginErrors, TableHoldsExactlyThePublishedCodesInOrder) {
    // Each pair is an inclusive first and last code, so {700, 700} expands to the single code 700,
    // and {0, 20} to twenty-one codes.
    const std::vector<std::pair<int, int>> ranges = {
        {0, 20},      {100, 118},   {130, 131},   {200, 218},   {300, 304},   {306, 308},   {400, 410},
        {412, 417},   {500, 513},   {600, 603},   {700, 700},   {706, 711},   {714, 727},   {729, 737},
        {800, 811},   {813, 817},   {819, 826},   {850, 852},   {900, 903},   {905, 906},   {920, 923},
        {951, 951},   {954, 960},   {1200, 1225}, {1300, 1300}, {1400, 1409}, {1413, 1414}, {1450, 1451},
        {1501, 1507}, {1550, 1551}, {1626, 1631}};
    std::vector<int32_t> expected;
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code) expected.push_back(code);
    }
    std::vector<int32_t> actual;
    for (const auto& row : fmErrorDescriptions()) actual.push_back(row.code);
    EXPECT_EQ(actual.size(), 236u);
    EXPECT_EQ(actual, expected);
}

TEST(PluginErrors, DescriptionFollowedByTheCode) {
    const std::vector<std::pair<int32_t, const wchar_t*>> cases = {
        {0, L"No error (0)"},
        {1, L"User canceled action (1)"},
        {1223, L"Function referred to is not yet implemented (1223)"},
        {1204, L"Number, text constant, field name or \"(\" expected (1204)"},
        {1205, L"Comment is not terminated with \"*/\" (1205)"},
        {1631, L"Connection failed (1631)"},
        {1552, L"Unknown Error (1552)"},
        {-1, L"Unknown Error (-1)"},
        {-32768, L"Unknown Error (-32768)"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(ucstringFromFMError(code), text) << code;
}

TEST(PluginErrors, GapsInTheTableHaveNoRow) {
    // Codes between ranges (305, 411, 728, 1410 to 1412 and the rest) and codes just outside a
    // range's ends (21 and 99 around 0 to 20 and 100, 1632 after 1631) all fall back to the
    // unknown-error form.
    for (int32_t code : {305, 411, 728, 812, 818, 904, 1410, 1411, 1412, 1500, 21, 99, 1632}) {
        EXPECT_EQ(ucstringFromFMError(code), L"Unknown Error (" + std::to_wstring(code) + L")") << code;
    }
}

}  // namespace
