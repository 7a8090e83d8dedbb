#include "StreamTestSupport.h"

#include "files/QorXMLFiles.h"
#include "io/Drives.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class QorXMLFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        char pattern[] = "/tmp/mirvel-xml-XXXXXX";
        root_ = ::mkdtemp(pattern);
        io::mapDrive(io::DriveMapping{L'T', root_, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(root_);
    }

    std::string root_;
};

std::wstring firstElementName(QorXML& xml) {
    while (xml.readNext())
        if (xml.type() == QorXMLNodeTypeElement) return xml.name();
    return L"";
}

}  // namespace

TEST_F(QorXMLFilesTest, OpensFilesAndMemoryStreams) {
    std::ofstream(root_ + "/menu.xml", std::ios::binary) << "<?xml version=\"1.0\"?>\n<menu name=\"a\"/>";
    QorXML xml;
    ASSERT_TRUE(qorXMLOpenFile(xml, QorFileRef(L"T:\\menu.xml")));
    EXPECT_EQ(firstElementName(xml), L"menu");
    EXPECT_EQ(xml.attribute(L"name"), L"a");

    // A missing file leaves the open reader as it was.
    EXPECT_FALSE(qorXMLOpenFile(xml, QorFileRef(L"T:\\none.xml")));
    EXPECT_NE(xml.reader(), nullptr);

    auto stream = memoryStreamOf("<items><item/></items>");
    stream->reposition(5, QorStreamDirectionFromStart);
    QorXML fromStream;
    ASSERT_TRUE(qorXMLOpenMemoryStream(fromStream, *stream));
    EXPECT_EQ(firstElementName(fromStream), L"items");
}
