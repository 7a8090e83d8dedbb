// Keeping a file that did not read whole beside itself: the first free name, never over an earlier
// copy, and no second copy of bytes a copy already holds.
#include "FileDiskFixture.h"
#include "files/Qor_FileKeepUnread.h"
#include "io/FileSystem.h"

namespace {

class KeepUnreadCopyTest : public FileDiskTest {
protected:
    // Keeps a copy of D:\f and answers the copy's name (without the folder), or "error: ...".
    static std::string keep() {
        ucstring error;
        const ucstring copy = qorFileKeepUnreadCopy(L"D:\\f", &error);
        if (copy.empty()) return "error: " + ucstringToUTF8String(error);
        return ucstringToUTF8String(copy.substr(3));
    }
};

TEST_F(KeepUnreadCopyTest, EachContentIsCopiedOnceAndNoCopyIsWrittenOver) {
    write(onD("f.unread"), "older");
    const struct {
        const char* content;
        const char* copy;
    } steps[] = {{"broken", "f.unread.2"}, {"broken", "f.unread.2"}, {"other", "f.unread.3"},
                 {"older", "f.unread"},    {"broken", "f.unread.2"}, {"", "f.unread.4"}};
    for (const auto& step : steps) {
        write(onD("f"), step.content);
        EXPECT_EQ(keep(), step.copy) << step.content;
    }
    EXPECT_EQ(read(onD("f.unread")), "older");
    EXPECT_EQ(read(onD("f.unread.2")), "broken");
    EXPECT_EQ(read(onD("f.unread.3")), "other");
    EXPECT_FALSE(exists(onD("f.unread.5")));
}

TEST_F(KeepUnreadCopyTest, AFolderOrALinkWithTheSameBytesIsNoCopy) {
    write(onD("f"), "broken");
    makeDir(onD("f.unread"));
    std::filesystem::create_symlink(onD("f"), onD("f.unread.2"));
    EXPECT_EQ(keep(), "f.unread.3");
    EXPECT_EQ(read(onD("f.unread.3")), "broken");
}

TEST_F(KeepUnreadCopyTest, AFailedCopyAnswersWhy) {
    write(onD("f"), "broken");
    io::injectFileFault({"File.Copy", L"There is not enough space on the disk.", 1, false});
    EXPECT_EQ(keep(), "error: Could not keep a copy of D:\\f: There is not enough space on the disk.");
    EXPECT_FALSE(exists(onD("f.unread")));
    EXPECT_EQ(ucstringToUTF8String(qorFileUnreadNotKept(L"Why.")), "The file did not read whole. Why.");
}

}  // namespace
