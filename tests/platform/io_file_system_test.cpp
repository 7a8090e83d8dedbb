// The System.IO file stand-in: never-overwriting copy and move, sorted listings without dots, names
// as UTF-8 bytes, failures injected on the Nth call once or from then on, and the choosers' queue.
#include "forms/FileDialogs.h"
#include "forms/ScriptedUser.h"
#include "io/Drives.h"
#include "io/FileSystem.h"
#include "io/IoException.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

class IoFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        char pattern[] = "/tmp/mirvel-iofs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        io::mapDrive(io::DriveMapping{L'D', root, io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        win::resetDesktop();
        std::filesystem::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(root + "/" + name) << text; }
    std::string read(const std::string& name) {
        std::ifstream in(root + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::wstring messageOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const io::IOException& failure) {
            return failure.Message();
        }
        return L"(no failure)";
    }
    std::string root;
};

TEST_F(IoFileSystemTest, CopyAndMoveNeverOverwrite) {
    write("a", "A");
    write("b", "B");
    EXPECT_EQ(messageOf([] { io::File::Copy(L"D:\\a", L"D:\\b"); }), L"The file 'D:\\b' already exists.");
    EXPECT_EQ(messageOf([] { io::File::Move(L"D:\\a", L"D:\\b"); }),
              L"Cannot create a file when that file already exists.");
    EXPECT_EQ(read("b"), "B");
    io::File::Move(L"D:\\a", L"D:\\c");
    EXPECT_EQ(read("c"), "A");
    EXPECT_FALSE(io::File::Exists(L"D:\\a"));
    EXPECT_TRUE(io::Directory::Exists(L"D:\\"));
    EXPECT_FALSE(io::File::Exists(L"Q:\\a"));
    EXPECT_EQ(messageOf([] { io::File::Create(L"Q:\\a"); }), L"Could not find a part of the path 'Q:\\a'.");
}

TEST_F(IoFileSystemTest, FileInfoReadsOnceAndAnswersExistenceAndTimeFromIt) {
    write("a", "A");
    std::filesystem::create_directory(root + "/folder");
    const std::filesystem::file_time_type hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(root + "/a", hourAgo);
    const io::FileInfo file(L"D:\\a");
    const io::DateTime written = io::File::GetLastWriteTime(L"D:\\a");
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.LastWriteTime().Hour(), written.Hour());
    EXPECT_EQ(file.LastWriteTime().Second(), written.Second());
    EXPECT_EQ(file.LastWriteTime().Millisecond(), written.Millisecond());
    std::filesystem::last_write_time(root + "/a", hourAgo + std::chrono::minutes(5));
    EXPECT_EQ(file.LastWriteTime().Minute(), written.Minute()) << "answered from the first read";
    EXPECT_NE(io::FileInfo(L"D:\\a").LastWriteTime().Minute(), written.Minute());
    EXPECT_FALSE(io::FileInfo(L"D:\\folder").Exists()) << "a folder is not a file";
    EXPECT_FALSE(io::FileInfo(L"D:\\missing").Exists());
    EXPECT_FALSE(io::FileInfo(L"Q:\\a").Exists()) << "no drive Q";
}

TEST_F(IoFileSystemTest, ListingsAreSortedWithoutDotsAndNamesAreUtf8) {
    io::File::Create(L"D:\\\u00e9t\u00e9 \U0001F600.txt");
    EXPECT_TRUE(std::filesystem::exists(root + "/\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80.txt"));
    write("b", "");
    write("A", "");
    io::Directory::CreateDirectory(L"D:\\c\\d");
    std::vector<std::wstring> names;
    for (const io::FileSystemInfo& item : io::DirectoryInfo(L"D:\\").GetFileSystemInfos()) names.push_back(item.Name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"b", L"c", L"\u00e9t\u00e9 \U0001F600.txt"}));
}

TEST_F(IoFileSystemTest, FaultsFireOnTheNthCallOnceOrFromThenOn) {
    io::File::Create(L"D:\\x");
    io::injectFileFault({"File.Create", L"once", 2, false});
    io::injectFileFault({"File.Delete", L"always", 1, true});
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\y"); }), L"(no failure)");
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\z"); }), L"once");
    EXPECT_FALSE(io::File::Exists(L"D:\\z"));
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\z"); }), L"(no failure)");
    EXPECT_EQ(messageOf([] { io::File::Delete(L"D:\\x"); }), L"always");
    EXPECT_EQ(messageOf([] { io::File::Delete(L"D:\\x"); }), L"always");
    EXPECT_TRUE(io::File::Exists(L"D:\\x"));
    EXPECT_EQ(io::fileOperationCalls("File.Create"), 4);
    io::clearFileFaults();
    io::File::Delete(L"D:\\x");
    EXPECT_FALSE(io::File::Exists(L"D:\\x"));
}

TEST_F(IoFileSystemTest, ChoosersTakeOnlyChooserActions) {
    write("a.txt", "");
    forms::queueUserAction(forms::menuOutsideAction());
    forms::OpenFileDialog open;
    EXPECT_EQ(open.ShowDialog(), forms::DialogResult::Cancel);
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"the next user action (menu-outside) is not for a chooser: closed as cancelled");
    forms::clearUserActions();
    forms::queueUserAction(forms::chooseAction({L"D:\\a.txt"}));
    EXPECT_EQ(open.ShowDialog(), forms::DialogResult::OK);
    EXPECT_EQ(open.FileName, L"D:\\a.txt");
    EXPECT_EQ(forms::chooseAction({L"D:\\a", L"D:\\b"}).describe(), L"choose D:\\a D:\\b");
}

}  // namespace
