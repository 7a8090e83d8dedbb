#include <gtest/gtest.h>

#include "HostFixture.h"
#include "core/Qor_StreamHostTextCore.h"
#include "files/Qor_MemoryStream.h"
#include "files/Qor_StreamHostText.h"

namespace {

class StreamHostTextTest : public HostFixture {
protected:
    void TearDown() override {
        setQorStreamHostTextMaker(nullptr);
        HostFixture::TearDown();
    }

    static std::string written(const std::wstring& line, std::int16_t charSet) {
        QorMemoryStream stream(0);
        stream.writeLine(line, StringLineEndingTypeLF, charSet);
        return std::string(reinterpret_cast<const char*>(stream.buffer()), static_cast<std::size_t>(stream.size()));
    }

    void expectHostEncodings(int16_t apiVersion) {
        startHost(apiVersion);
        registerQorStreamHostText();
        EXPECT_EQ(written(L"\u3042\u65E5", StringCharSetShiftJIS), "\x82\xA0\x93\xFA\n");
        EXPECT_EQ(written(L"caf\u00E9", StringCharSetISO_8859_1), "caf\xE9\n");
        EXPECT_EQ(written(std::wstring(1100, L'\u0416'), StringCharSetWindows1251), std::string(1100, '\xC6') + "\n");
    }
};

}  // namespace

// From FileMaker 16 on through GetBytesEx, before it through GetBytes.
TEST_F(StreamHostTextTest, LinesGoThroughTheHostsTextOnNewHosts) { expectHostEncodings(57); }
TEST_F(StreamHostTextTest, LinesGoThroughTheHostsTextOnOldHosts) { expectHostEncodings(52); }
