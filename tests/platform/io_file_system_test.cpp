// The System.IO file stand-in: never-overwriting copy and move, sorted listings without dots, names
// as UTF-8 bytes, failures injected on the Nth call once or from then on, and the choosers' queue.
#include "forms/FileDialogs.h"
#include "forms/ScriptedUser.h"
#include "io/Drives.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "io/IoException.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Same setup as the replacement test, but root is a std::string here, so paths on disk are built
// by appending "/" and a name.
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
    // No mode is set, so files get what the process umask allows.
    void write(const std::string& name, const std::string& text) { std::ofstream(root + "/" + name) << text; }
    std::string read(const std::string& name) {
        std::ifstream in(root + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the call and returns the IOException's message, or "(no failure)" when nothing was
    // thrown; any other exception type passes through and fails the test.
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

// Both refuse an existing target but word it differently: Copy names the target path, Move gives a
// message without a path.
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
    // "D:\\" is the mapped root folder, so it exists as a folder; Q is mapped to nothing, so its
    // file is absent and Create reports a missing part of the path.
    EXPECT_TRUE(io::Directory::Exists(L"D:\\"));
    EXPECT_FALSE(io::File::Exists(L"Q:\\a"));
    EXPECT_EQ(messageOf([] { io::File::Create(L"Q:\\a"); }), L"Could not find a part of the path 'Q:\\a'.");
}

TEST_F(IoFileSystemTest, CopyAndMoveKeepTheLastWriteTime) {
    // 70000 bytes are written and compared whole after the copy, so a copy that keeps the time but
    // loses content is also caught.
    write("a", std::string(70000, 'x'));
    // UTIME_OMIT leaves the access time as it is; only the modification time is set, to a moment
    // with a 0.789 s fraction.
    const struct timespec when[2] = {{0, UTIME_OMIT}, {981173106, 789000000}};  // 2001-02-03 04:05:06.789 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, (root + "/a").c_str(), when, 0), 0);
    io::File::Copy(L"D:\\a", L"D:\\b");
    struct stat copied {};
    ASSERT_EQ(stat((root + "/b").c_str(), &copied), 0);
    // Seconds and nanoseconds are both compared, so the copy must keep the fraction of a second
    // and not just round to whole seconds.
    EXPECT_EQ(copied.st_mtim.tv_sec, when[1].tv_sec);
    EXPECT_EQ(copied.st_mtim.tv_nsec, when[1].tv_nsec);
    EXPECT_EQ(read("b"), std::string(70000, 'x'));
    const io::DateTime kept = io::File::GetLastWriteTime(L"D:\\b");
    EXPECT_EQ(kept.Millisecond(), 789);
    EXPECT_EQ(kept.Year(), 2001);

    // Across drives a move copies, and the moved file keeps its time too.
    char pattern[] = "/dev/shm/mirvel-iofs-XXXXXX";
    // /dev/shm usually lies on a different file system from /tmp, which makes the move a real
    // copy; without it E maps a folder under root, and the move crosses drives but not file
    // systems.
    const bool shm = mkdtemp(pattern) != nullptr;
    const std::string other = shm ? std::string(pattern) : root + "/other";
    if (!shm) std::filesystem::create_directory(other);
    io::mapDrive(io::DriveMapping{L'E', other, io::DriveType::Fixed, true, L"", L""});
    io::File::Move(L"D:\\b", L"E:\\c");
    struct stat moved {};
    EXPECT_EQ(stat((other + "/c").c_str(), &moved), 0);
    EXPECT_EQ(moved.st_mtim.tv_sec, when[1].tv_sec);
    EXPECT_FALSE(io::File::Exists(L"D:\\b"));
    // The fallback folder lies under root and TearDown removes it, so only the /dev/shm folder
    // needs removing here.
    if (shm) std::filesystem::remove_all(other);
}

TEST_F(IoFileSystemTest, ListingEntriesDescribeFilesFoldersAndLinksThemselves) {
    write("file", "12345");
    write(".hidden", "");
    io::Directory::CreateDirectory(L"D:\\folder");
    std::filesystem::create_directory_symlink(root + "/folder", root + "/to-folder");
    std::filesystem::create_symlink(root + "/file", root + "/to-file");
    std::filesystem::create_symlink(root + "/gone", root + "/to-nothing");
    const struct timespec when[2] = {{0, UTIME_OMIT}, {981173106, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root + "/file").c_str(), when, 0), 0);
    std::map<std::wstring, io::FileSystemInfo> byName;
    // Keying by name lets each entry be checked whatever order the listing returns.
    for (const io::FileSystemInfo& item : io::DirectoryInfo(L"D:\\").GetFileSystemInfos()) byName[item.Name] = item;
    // Six entries: the file, the dot file, the folder and the three links, the dangling one
    // included.
    ASSERT_EQ(byName.size(), 6u);
    EXPECT_EQ(byName[L"file"].Attributes, io::FileAttributeNormal);
    EXPECT_EQ(byName[L"file"].Length, 5);
    EXPECT_EQ(byName[L"file"].LastWriteTime.Millisecond(), 250);
    // The listing and File::GetLastWriteTime must convert the same time to the same second.
    EXPECT_EQ(byName[L"file"].LastWriteTime.Second(), io::File::GetLastWriteTime(L"D:\\file").Second());
    EXPECT_EQ(byName[L".hidden"].Attributes, io::FileAttributeNormal | io::FileAttributeHidden);
    EXPECT_EQ(byName[L"folder"].Attributes, io::FileAttributeDirectory);
    EXPECT_EQ(byName[L"folder"].Length, 0);
    // A link is reported as itself: a link to a folder gets ReparsePoint with Directory, a link to
    // a file or to nothing gets ReparsePoint alone and not Normal.
    EXPECT_EQ(byName[L"to-folder"].Attributes, io::FileAttributeReparsePoint | io::FileAttributeDirectory);
    EXPECT_EQ(byName[L"to-file"].Attributes, io::FileAttributeReparsePoint);
    EXPECT_EQ(byName[L"to-nothing"].Attributes, io::FileAttributeReparsePoint);
}

TEST_F(IoFileSystemTest, FileInfoReadsOnceAndAnswersExistenceAndTimeFromIt) {
    write("a", "A");
    std::filesystem::create_directory(root + "/folder");
    // Setting the time an hour back makes it differ from "now", so a FileInfo that read the time
    // again would show a different minute after the five-minute shift at 244.
    const std::filesystem::file_time_type hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(root + "/a", hourAgo);
    const io::FileInfo file(L"D:\\a");
    const io::DateTime written = io::File::GetLastWriteTime(L"D:\\a");
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.LastWriteTime().Hour(), written.Hour());
    EXPECT_EQ(file.LastWriteTime().Second(), written.Second());
    EXPECT_EQ(file.LastWriteTime().Millisecond(), written.Millisecond());
    std::filesystem::last_write_time(root + "/a", hourAgo + std::chrono::minutes(5));
    // The held FileInfo still gives the old minute while a new one at 246 gives the new minute,
    // which shows that the time was read once, at construction.
    EXPECT_EQ(file.LastWriteTime().Minute(), written.Minute()) << "answered from the first read";
    EXPECT_NE(io::FileInfo(L"D:\\a").LastWriteTime().Minute(), written.Minute());
    // A FileInfo on a folder, on a missing name and on an unmapped drive each report that no file
    // exists.
    EXPECT_FALSE(io::FileInfo(L"D:\\folder").Exists()) << "a folder is not a file";
    EXPECT_FALSE(io::FileInfo(L"D:\\missing").Exists());
    EXPECT_FALSE(io::FileInfo(L"Q:\\a").Exists()) << "no drive Q";
}

TEST_F(IoFileSystemTest, FileIndexChangesWithTheFileNotWithItsTimes) {
    write("a", "A");
    write("b", "B");
    const std::filesystem::file_time_type kept = std::filesystem::last_write_time(root + "/a");
    const io::FileInfo before(L"D:\\a");
    const std::uint64_t index = before.FileIndex();
    // "b" replaces "a" by rename, and a's old time is put back; both bodies are one byte, so
    // length and time match, and only FileIndex can tell that it is another file.
    std::filesystem::rename(root + "/b", root + "/a");
    std::filesystem::last_write_time(root + "/a", kept);
    const io::FileInfo after(L"D:\\a");
    EXPECT_EQ(after.LastWriteFileTimeUtc(), before.LastWriteFileTimeUtc());
    EXPECT_EQ(after.Length(), before.Length());
    EXPECT_NE(after.FileIndex(), index) << "another file under the same name";
    // The change time is not restored by last_write_time, so it is nonzero even when the write
    // time matches.
    EXPECT_NE(after.ChangeFileTimeUtc(), 0);
    // A missing file reports index 0.
    EXPECT_EQ(io::FileInfo(L"D:\\missing").FileIndex(), 0u);
}

// The lock excludes another holder, in this process or another, until it is let go, and a wait that
// runs out says so.
TEST_F(IoFileSystemTest, FileLockExcludesOtherHoldersForItsWait) {
    // Holding the lock in an optional lets the other thread let it go by reset; a wait of 0 asks
    // for the lock only if it is free now.
    std::optional<io::FileLock> held(std::in_place, L"D:\\a.lock", 0);
    try {
        // A second lock in the same process is refused after its 20 ms wait, so the process that
        // holds the lock is not exempt from it.
        io::FileLock second(L"D:\\a.lock", 20);
        ADD_FAILURE() << "a second holder had the lock";
    } catch (const io::IOException& failure) {
        EXPECT_EQ(failure.Message(), L"The file 'D:\\a.lock' is locked by another process.");
    }
    // The holder lets go after 10 ms, so the 60000 ms wait at 282 must end when the lock is freed,
    // not when its time runs out.
    std::thread letGo([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        held.reset();
    });
    EXPECT_NO_THROW(io::FileLock(L"D:\\a.lock", 60000)) << "had once the holder lets go";
    letGo.join();
    // A missing folder for the lock file is an error even with no wait.
    EXPECT_THROW(io::FileLock(L"D:\\missing\\a.lock", 0), io::IOException) << "no folder for the file";
}

// No lock is had on what is not a plain file, and the opening never waits on it: a FIFO, whatever
// its writers, and a folder are refused at once with the reason.
TEST_F(IoFileSystemTest, FileLockRefusesWhatIsNotAPlainFile) {
    // The FIFO has no writer, so a plain open of it could block; the expected messages show both
    // items are refused with their reason instead of the 60000 ms wait being spent.
    ASSERT_EQ(mkfifo((root + "/pipe.lock").c_str(), 0444), 0);
    std::filesystem::create_directory(root + "/folder.lock");
    EXPECT_EQ(messageOf([] { io::FileLock(L"D:\\pipe.lock", 60000); }),
              L"The item at 'D:\\pipe.lock' is not a plain file.");
    EXPECT_EQ(messageOf([] { io::FileLock(L"D:\\folder.lock", 60000); }), L"Is a directory : 'D:\\folder.lock'");
}

TEST_F(IoFileSystemTest, ListingsAreSortedWithoutDotsAndNamesAreUtf8) {
    // The name holds accented letters and a character outside the 16-bit range; on disk it must be
    // the UTF-8 bytes checked at 299.
    io::File::Create(L"D:\\\u00e9t\u00e9 \U0001F600.txt");
    EXPECT_TRUE(std::filesystem::exists(root + "/\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80.txt"));
    write("b", "");
    write("A", "");
    // The nested folder adds only "c" to the listing: the listing covers one level.
    io::Directory::CreateDirectory(L"D:\\c\\d");
    std::vector<std::wstring> names;
    for (const io::FileSystemInfo& item : io::DirectoryInfo(L"D:\\").GetFileSystemInfos()) names.push_back(item.Name);
    // The expected list has no "." or "..", has "A" before "b", and puts the non-ASCII name last.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"b", L"c", L"\u00e9t\u00e9 \U0001F600.txt"}));
}

TEST_F(IoFileSystemTest, ALinkToNothingExistsAsAFileAndMovesAsItself) {
    std::filesystem::create_symlink(root + "/gone", root + "/to-nothing");
    // A link to nothing counts as a file and not as a folder.
    EXPECT_TRUE(io::File::Exists(L"D:\\to-nothing"));
    EXPECT_FALSE(io::Directory::Exists(L"D:\\to-nothing"));
    // Move renames the link itself: the link moves and "gone" is never created.
    io::File::Move(L"D:\\to-nothing", L"D:\\moved");
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/moved"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root + "/to-nothing")));
    EXPECT_FALSE(std::filesystem::exists(root + "/gone"));
}

TEST_F(IoFileSystemTest, FaultsFireOnTheNthCallOnceOrFromThenOn) {
    io::File::Create(L"D:\\x");
    // The Nth call counts from the injection: "x" was created before it, so "y" is call 1 and
    // passes, "z" is call 2 and fails once, and the retry of "z" passes.
    io::injectFileFault({"File.Create", L"once", 2, false});
    // true keeps the fault firing on every call from the first one on.
    io::injectFileFault({"File.Delete", L"always", 1, true});
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\y"); }), L"(no failure)");
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\z"); }), L"once");
    EXPECT_FALSE(io::File::Exists(L"D:\\z"));
    EXPECT_EQ(messageOf([] { io::File::Create(L"D:\\z"); }), L"(no failure)");
    EXPECT_EQ(messageOf([] { io::File::Delete(L"D:\\x"); }), L"always");
    EXPECT_EQ(messageOf([] { io::File::Delete(L"D:\\x"); }), L"always");
    EXPECT_TRUE(io::File::Exists(L"D:\\x"));
    // The counter includes the call made before the injection and the failed one: x, y, z and z
    // again give 4.
    EXPECT_EQ(io::fileOperationCalls("File.Create"), 4);
    // Clearing drops the fault that would fire on every call, so the Delete that follows goes
    // through.
    io::clearFileFaults();
    io::File::Delete(L"D:\\x");
    EXPECT_FALSE(io::File::Exists(L"D:\\x"));
}

TEST_F(IoFileSystemTest, CreateNewMakesOnlyAFileThatWasNotThereAndKnowsItsIdentity) {
    // CreateNew returns the identity of the file it made, which FileInfo and an open stream on the
    // same path both report.
    const std::uint64_t made = io::File::CreateNew(L"D:\\new");
    EXPECT_EQ(made, io::FileInfo(L"D:\\new").FileIndex());
    {
        io::FileStream stream(L"D:\\new", io::FileMode::Open, io::FileAccess::Read, io::FileShare::Read);
        EXPECT_EQ(stream.FileIndex(), made);
    }
    write("there", "kept");
    std::filesystem::create_symlink(root + "/gone", root + "/to-nothing");
    EXPECT_EQ(messageOf([] { io::File::CreateNew(L"D:\\there"); }), L"The file 'D:\\there' already exists.");
    // A link to nothing counts as an existing file for CreateNew, and its target is not created
    // through it.
    EXPECT_EQ(messageOf([] { io::File::CreateNew(L"D:\\to-nothing"); }), L"The file 'D:\\to-nothing' already exists.");
    EXPECT_EQ(read("there"), "kept");
    EXPECT_FALSE(std::filesystem::exists(root + "/gone"));
    // The hook sees each operation as it begins, before its fault.
    std::vector<std::string> seen;
    // The hook records each operation name; it stays set for the rest of the test.
    io::setFileOperationHook([&](const std::string& operation) { seen.push_back(operation); });
    io::injectFileFault({"File.Create", L"full", 1, false});
    // CreateNew is counted as "File.Create", so the fault set for that name makes it fail with
    // "full".
    EXPECT_EQ(messageOf([] { io::File::CreateNew(L"D:\\other"); }), L"full");
    io::FileStream(L"D:\\new", io::FileMode::Open, io::FileAccess::Write, io::FileShare::None).Close();
    // "File.Create" is recorded although the call failed, which shows that the hook runs before
    // the fault is raised; the stream then adds its open and close.
    EXPECT_EQ(seen, (std::vector<std::string>{"File.Create", "FileStream.Open", "FileStream.Close"}));
}

TEST_F(IoFileSystemTest, ChoosersTakeOnlyChooserActions) {
    write("a.txt", "");
    // A queued action that does not belong to a chooser is used up by the dialog, which closes as
    // Cancel and records a miss.
    forms::queueUserAction(forms::menuOutsideAction());
    forms::OpenFileDialog open;
    EXPECT_EQ(open.ShowDialog(), forms::DialogResult::Cancel);
    ASSERT_EQ(forms::userMisses().size(), 1u);
    EXPECT_EQ(forms::userMisses()[0], L"the next user action (menu-outside) is not for a chooser: closed as cancelled");
    // Clearing the queue and the misses left by the first dialog lets the next action be the
    // chooser's.
    forms::clearUserActions();
    forms::queueUserAction(forms::chooseAction({L"D:\\a.txt"}));
    EXPECT_EQ(open.ShowDialog(), forms::DialogResult::OK);
    EXPECT_EQ(open.FileName, L"D:\\a.txt");
    // describe lists the chosen paths after "choose", separated by single spaces.
    EXPECT_EQ(forms::chooseAction({L"D:\\a", L"D:\\b"}).describe(), L"choose D:\\a D:\\b");
}

}  // namespace
