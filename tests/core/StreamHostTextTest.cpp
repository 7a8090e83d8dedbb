/*
 * Checks that lines written to a memory stream in single-byte and double-byte character sets are
 * encoded through the host's text once registerQorStreamHostText has run for the started host. The
 * written helper writes one line with an LF ending into an empty memory stream and hands back the
 * stream's bytes. expectHostEncodings starts a host at a given API version, registers the stream
 * host text and compares three lines against known byte strings. The last test writes the same
 * cases at version 57 and then at 52, and requires equal bytes. TearDown clears the maker before
 * the host goes down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostFixture.h"
#include "core/Qor_StreamHostTextCore.h"
#include "files/Qor_MemoryStream.h"
#include "files/Qor_StreamHostText.h"

namespace {

class StreamHostTextTest : public HostFixture {
protected:
    void TearDown() override {
        // Clearing the maker before the host goes down keeps any test from starting with a maker
        // left from an earlier one.
        setQorStreamHostTextMaker(nullptr);
        HostFixture::TearDown();
    }

    static std::string written(const std::wstring& line, std::int16_t charSet) {
        // The stream starts empty, so buffer and size hold exactly the one written line.
        QorMemoryStream stream(0);
        stream.writeLine(line, StringLineEndingTypeLF, charSet);
        return std::string(reinterpret_cast<const char*>(stream.buffer()), static_cast<std::size_t>(stream.size()));
    }

    void expectHostEncodings(int16_t apiVersion) {
        startHost(apiVersion);
        // Registration follows startHost, so the stream host text is tied to the version just
        // started.
        registerQorStreamHostText();
        EXPECT_EQ(written(L"\u3042\u65E5", StringCharSetShiftJIS), "\x82\xA0\x93\xFA\n");
        EXPECT_EQ(written(L"caf\u00E9", StringCharSetISO_8859_1), "caf\xE9\n");
        // 1100 equal characters give 1100 equal bytes plus the LF ending.
        EXPECT_EQ(written(std::wstring(1100, L'\u0416'), StringCharSetWindows1251), std::string(1100, '\xC6') + "\n");
    }
};

}  // namespace

// From FileMaker 16 on through GetBytesEx, before it through GetBytes.
TEST_F(StreamHostTextTest, LinesGoThroughTheHostsTextOnNewHosts) { expectHostEncodings(57); }
TEST_F(StreamHostTextTest, LinesGoThroughTheHostsTextOnOldHosts) { expectHostEncodings(52); }

// An older host's GetBytes answers no count; what it writes still equals what GetBytesEx counts,
// whatever characters without bytes (U+200B, U+FEFF) stand around a U+0000, at a slice's end too.
TEST_F(StreamHostTextTest, OldHostsWriteWhatNewHostsWrite) {
    const std::wstring b504(504, L'b');
    const struct {
        std::wstring text;
        std::int16_t charSet;
    } cases[] = {
        {std::wstring(L"a\0\u200B", 3), StringCharSetISO_8859_1},
        {std::wstring(L"\0\uFEFF\0\u200B\uFEFF", 5), StringCharSetWindows1252},
        {b504 + std::wstring(L"\0\u200Bc", 3), StringCharSetISO_8859_1},
        {b504 + std::wstring(L"\u200B\0c\0", 4), StringCharSetKOI8_R},
        {std::wstring(L"\u4E2D\0\u200B\u4E2D", 4), StringCharSetBig5},
        {std::wstring(1100, L'\0'), StringCharSetWindows1251},
    };
    // The new host's bytes are collected first and serve as the expected values for the old host.
    startHost(57);
    registerQorStreamHostText();
    std::vector<std::string> newHost;
    for (const auto& c : cases) newHost.push_back(written(c.text, c.charSet));
    // Stopping the host directly lets it start again at 52 within one test; the fixture's own
    // TearDown still runs at the end.
    HostFixture::TearDown();
    startHost(52);
    registerQorStreamHostText();
    for (std::size_t i = 0; i < newHost.size(); ++i) EXPECT_EQ(written(cases[i].text, cases[i].charSet), newHost[i]) << "case " << i;
}
