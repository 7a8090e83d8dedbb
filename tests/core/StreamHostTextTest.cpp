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
};

}  // namespace

TEST_F(StreamHostTextTest, LinesGoThroughTheHostsTextOnNewAndOldHosts) {
    for (int16_t apiVersion : {57, 52}) {
        startHost(apiVersion);
        registerQorStreamHostText();
        EXPECT_EQ(written(L"\u3042\u65E5", StringCharSetShiftJIS), "\x82\xA0\x93\xFA\n") << apiVersion;
        EXPECT_EQ(written(L"caf\u00E9", StringCharSetISO_8859_1), "caf\xE9\n") << apiVersion;
        const std::string long1251 = written(std::wstring(1100, L'\u0416'), StringCharSetWindows1251);
        EXPECT_EQ(long1251, std::string(1100, '\xC6') + "\n") << apiVersion;
    }
}
