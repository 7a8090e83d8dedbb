/*
 * Checks the host-version helpers against the version recorded by pluginConfigInit. The API-number
 * tests each turn true at a fixed threshold. The last word of the version text is parsed into
 * major, minor and update numbers, and these are joined with dots. Each check records a version,
 * tests it and shuts the configuration down before the next record, and TearDown shuts it down
 * again after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Plugin_Config.h"
#include "core/Plugin_HostVersion.h"

namespace {

class HostVersionTest : public ::testing::Test {
protected:
    void TearDown() override { pluginConfigShutdown(); }
    void record(int16_t apiVersion, const wchar_t* versionText) { pluginConfigInit(apiVersion, 0, versionText); }
};

TEST_F(HostVersionTest, ApiVersionTestsFollowTheRecordedVersion) {
    using Test = bool (*)();
    const std::vector<std::pair<Test, int16_t>> tests = {
        {envIsFM_8_0_Plus, 51},  {envIsFM_11_0_Plus, 52}, {envIsFM_12_0_Plus, 53}, {envIsFM_13_0_Plus, 54},
        {envIsFM_14_0_Plus, 55}, {envIsFM_15_0_Plus, 56}, {envIsFM_16_0_Plus, 57},
    };
    // The loop runs from two below the lowest threshold to one above the highest, so every test is
    // seen both false and true.
    for (int16_t api = 49; api <= 58; ++api) {
        record(api, L"");
        for (const auto& [test, lowest] : tests) EXPECT_EQ(test(), api >= lowest) << "API " << api << " vs " << lowest;
        pluginConfigShutdown();
    }
}

TEST_F(HostVersionTest, ParsesTheLastWordOfTheVersionText) {
    struct Case {
        const wchar_t* text;
        uint16_t major, minor, update;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"FileMaker Pro 12.0v3", 12, 0, 3, L"12.0.3"},
        {L"Pro Advanced 16.0.1.162", 16, 0, 1, L"16.0.1"},
        {L"Pro 13.0v1", 13, 0, 1, L"13.0.1"},
        {L"14.0.4.412", 14, 0, 4, L"14.0.4"},
        {L"Pro 8.5v2", 8, 5, 2, L"8.5.2"},
        {L"Pro 12.0", 12, 0, 0, L"12.0.0"},  // no 'v': the rest is read for minor and update
        {L"", 0, 0, 0, L"0.0.0"},
    };
    // The outputs start at 99, so any part the parser fails to write shows up as a mismatch.
    for (const Case& c : cases) {
        uint16_t major = 99, minor = 99, update = 99;
        EXPECT_EQ(fmVersionOf(c.text, &major, &minor, &update), c.joined) << c.text;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(update, c.update) << c.text;
    }
    // Null output pointers are allowed, and only the joined text is answered.
    EXPECT_EQ(fmVersionOf(L"Pro 15.0.3.305", nullptr, nullptr, nullptr), L"15.0.3");
}

TEST_F(HostVersionTest, TextTestsReadTheRecordedVersionText) {
    const std::vector<std::tuple<const wchar_t*, bool, bool>> cases = {
        {L"Pro 8.0v3", false, false}, {L"Pro 8.5v1", true, false}, {L"Pro 9.0v3", true, false},
        {L"Pro 10.0v1", true, true},  {L"Pro 16.0.1", true, true}, {L"", false, false},
    };
    for (const auto& [text, fm85, fm10] : cases) {
        record(57, text);
        EXPECT_EQ(envIsFM_8_5_Plus(), fm85) << text;
        EXPECT_EQ(envIsFM_10_0_Plus(), fm10) << text;
        // fmVersion answers the recorded text parsed the same way fmVersionOf parses the text it
        // is given.
        EXPECT_EQ(fmVersion(nullptr, nullptr, nullptr), fmVersionOf(text, nullptr, nullptr, nullptr)) << text;
        pluginConfigShutdown();
    }
}

}  // namespace
