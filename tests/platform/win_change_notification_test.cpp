// Folder change notifications of the Windows stand-in: signalled by the changes the filter names,
// kept signalled until re-armed, changes between wait and re-arm kept, the folder's path watched.
#include "io/Drives.h"
#include "win/Desktop.h"
#include "win/WinChangeNotification.h"
#include "win/WinHandles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace win;

// The filter names every kind of change the table in the first test makes: names of files and
// folders, attributes, size and last write.
constexpr DWORD kPrefsFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                               FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// Each test starts with root/outer/watched/file holding "one", reached through drive D.
class WinChangeNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDesktop();
        char pattern[] = "/tmp/mirvel-notify-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "outer" / "watched");
        std::ofstream(root / "outer" / "watched" / "file") << "one";
        io::mapDrive(io::DriveMapping{L'D', root.string(), io::DriveType::Fixed, true, L"", L""});
    }
    void TearDown() override {
        resetDesktop();
        fs::remove_all(root);
    }
    fs::path watched() const { return root / "outer" / "watched"; }
    fs::path file() const { return watched() / "file"; }
    // A zero timeout polls: it never blocks and reports only whether the handle is signalled now.
    static bool signalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }

    fs::path root;
};

TEST_F(WinChangeNotificationTest, EachKindOfChangeSignalsAndStaysSignalledUntilRearmed) {
    const struct {
        const char* what;
        std::function<void(const fs::path& folder)> change;
    } changes[] = {
        {"rewrite", [](const fs::path& folder) { std::ofstream(folder / "file") << "two"; }},
        {"append", [](const fs::path& folder) { std::ofstream(folder / "file", std::ios::app) << "+"; }},
        {"touch",
         [](const fs::path& folder) {
             // Both the access time and the modification time are set to the same fixed moment.
             const struct timespec times[2] = {{1000, 0}, {1000, 0}};
             utimensat(AT_FDCWD, (folder / "file").c_str(), times, 0);
         }},
        {"chmod", [](const fs::path& folder) { chmod((folder / "file").c_str(), 0600); }},
        {"atomic replace",
         [](const fs::path& folder) {
             // The file is written under another name and renamed over "file", so the change
             // reaches the watch as names coming and going.
             std::ofstream(folder / "new") << "three";
             fs::rename(folder / "new", folder / "file");
         }},
        {"delete", [](const fs::path& folder) { fs::remove(folder / "file"); }},
        {"new file", [](const fs::path& folder) { std::ofstream(folder / "other") << "x"; }},
        {"new folder", [](const fs::path& folder) { fs::create_directory(folder / "sub"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The folder is made anew for each case, so a change left by the case before, such as a
        // deleted file or a new sub folder, cannot signal this handle.
        fs::remove_all(watched());
        fs::create_directories(watched());
        std::ofstream(file()) << "one";
        const HANDLE handle = FindFirstChangeNotificationW(L"D:\\outer\\watched", FALSE, kPrefsFilter);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
        EXPECT_FALSE(signalled(handle));
        EXPECT_FALSE(signalled(handle)) << "reading the folder changes nothing";
        // Reading the file must not signal, so access alone is not one of the filter's changes.
        std::ifstream(file()).get();
        EXPECT_FALSE(signalled(handle)) << "reading the file changes nothing";
        c.change(watched());
        // No sleep comes between the change and the wait, so the change must be registered by the
        // time the next wait runs.
        EXPECT_TRUE(signalled(handle)) << "seen by the very next wait";
        EXPECT_TRUE(signalled(handle)) << "stays signalled";
        // FindNextChangeNotification re-arms the handle, and the wait after it finds nothing
        // pending.
        EXPECT_TRUE(FindNextChangeNotification(handle));
        EXPECT_FALSE(signalled(handle));
        EXPECT_TRUE(FindCloseChangeNotification(handle));
    }
}

TEST_F(WinChangeNotificationTest, FilterChoosesTheChangesAndChangesBeforeRearmingCount) {
    const HANDLE names = FindFirstChangeNotificationW(L"D:\\outer\\watched", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(names, INVALID_HANDLE_VALUE);
    std::ofstream(file()) << "two";
    fs::create_directory(watched() / "sub");
    // With only file names in the filter, a rewrite and a new folder leave the handle clear.
    EXPECT_FALSE(signalled(names)) << "writes and folders are not file names";
    std::ofstream(watched() / "other") << "x";
    EXPECT_TRUE(signalled(names));
    // The removal happens while the handle is still signalled from the creation; re-arming keeps
    // it pending instead of dropping it.
    fs::remove(watched() / "other");  // after the wait, before the re-arm
    EXPECT_TRUE(FindNextChangeNotification(names));
    EXPECT_TRUE(signalled(names)) << "the change made meanwhile satisfies the next wait";
    // The second re-arm has nothing pending, so the handle clears.
    EXPECT_TRUE(FindNextChangeNotification(names));
    EXPECT_FALSE(signalled(names));
    EXPECT_TRUE(FindCloseChangeNotification(names));
    // After FindCloseChangeNotification the handle is no longer known, so re-arming fails with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindNextChangeNotification(names));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(WinChangeNotificationTest, MovingTheFolderOrAnyFolderOnItsPathEndsTheWatch) {
    // The folder renamed, its parent renamed, or the folder deleted: each takes the watched path
    // away.
    const std::function<void(const fs::path&)> moves[] = {
        [](const fs::path& base) { fs::rename(base / "outer" / "watched", base / "outer" / "moved"); },
        [](const fs::path& base) { fs::rename(base / "outer", base / "renamed"); },
        [](const fs::path& base) { fs::remove_all(base / "outer" / "watched"); },
    };
    for (const auto& move : moves) {
        fs::remove_all(root / "renamed");
        fs::remove_all(root / "outer");
        fs::create_directories(watched());
        const HANDLE handle = FindFirstChangeNotificationW(L"D:\\outer\\watched", FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        // The new file sits in the parent, not in the watched folder, so it is beside the path and
        // does not signal.
        std::ofstream(root / "outer" / "neighbour") << "x";
        EXPECT_FALSE(signalled(handle)) << "other names beside the path do not count";
        move(root);
        // The path's loss signals even though the filter names only last-write changes.
        EXPECT_TRUE(signalled(handle));
        // Re-arming a watch whose folder is gone fails with ERROR_PATH_NOT_FOUND, and the handle
        // stays signalled so every later wait wakes at once.
        EXPECT_FALSE(FindNextChangeNotification(handle));
        EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
        EXPECT_TRUE(signalled(handle)) << "a watch that lost its path stays signalled";
        // CloseHandle releases a notification handle as well as FindCloseChangeNotification does.
        EXPECT_TRUE(CloseHandle(handle));
    }
}

TEST_F(WinChangeNotificationTest, LinksOnThePathAreWatchedToo) {
    fs::create_directories(root / "elsewhere" / "watched");
    fs::create_directory_symlink(root / "outer", root / "link");
    // The watch is made through the link, so watched() on disk is the folder it watches.
    const HANDLE handle = FindFirstChangeNotificationW(L"D:\\link\\watched", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    std::ofstream(watched() / "through the link") << "x";
    EXPECT_TRUE(signalled(handle)) << "the folder the link leads to is the one watched";
    ASSERT_TRUE(FindNextChangeNotification(handle));
    fs::remove(root / "link");
    // Pointing the link elsewhere changes the folder the path names; the handle signals, and
    // re-arming then fails, as when the folder is moved.
    fs::create_directory_symlink(root / "elsewhere", root / "link");
    EXPECT_TRUE(signalled(handle)) << "the link now leads elsewhere";
    EXPECT_FALSE(FindNextChangeNotification(handle));
    CloseHandle(handle);
}

// Links in the watched tree are items of their own: what they lead to is not watched through them.
TEST_F(WinChangeNotificationTest, LinksInTheFolderAreWatchedAsThemselves) {
    fs::create_directories(root / "elsewhere" / "folder");
    std::ofstream(root / "elsewhere" / "target") << "one";
    fs::create_symlink(root / "elsewhere" / "target", watched() / "file link");
    fs::create_directory_symlink(root / "elsewhere" / "folder", watched() / "folder link");
    // The watch covers the subtree from outer, so the links inside watched are within it.
    const HANDLE handle = FindFirstChangeNotificationW(L"D:\\outer", TRUE, kPrefsFilter);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << GetLastError();
    std::ofstream(root / "elsewhere" / "target") << "two";
    std::ofstream(root / "elsewhere" / "folder" / "new") << "x";
    EXPECT_FALSE(signalled(handle)) << "changes behind the links";
    fs::remove(watched() / "file link");
    // Replacing the link itself is a name change inside the tree, so it signals where the changes
    // behind the links did not.
    fs::create_symlink(root / "elsewhere" / "folder" / "new", watched() / "file link");
    EXPECT_TRUE(signalled(handle)) << "the link itself replaced";
    CloseHandle(handle);
}

TEST_F(WinChangeNotificationTest, TimedWaitsWakeOnTheChangeOrTimeOut) {
    const HANDLE handle = FindFirstChangeNotificationW(L"D:\\outer\\watched", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const auto started = std::chrono::steady_clock::now();
    // With nothing changed the 30 ms wait times out, and not before 30 ms have passed.
    EXPECT_EQ(WaitForSingleObject(handle, 30), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
    // The writer creates a file after 20 ms; the wait with no limit must return when that name
    // appears.
    std::thread writer([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ofstream(watched() / "late") << "x";
    });
    EXPECT_EQ(WaitForSingleObject(handle, INFINITE), WAIT_OBJECT_0);
    writer.join();
    CloseHandle(handle);
}

// A subtree watch hears of names coming and going at every depth, in folders made or moved in after
// it began too, and not of the changes its filter leaves out.
TEST_F(WinChangeNotificationTest, SubtreeWatchCoversEveryFolderBelowNewOnesIncluded) {
    fs::create_directories(watched() / "a" / "b");
    const HANDLE handle = FindFirstChangeNotificationW(L"D:\\outer", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(signalled(handle));
    // In order: a file made two levels down, the same file removed, a new folder, a file in it, a
    // folder tree moved in, and a file in that tree; steps 2 and 4 change only folder names.
    const std::function<void()> changes[] = {
        [this] { std::ofstream(watched() / "a" / "b" / "deep") << "x"; },
        [this] { fs::remove(watched() / "a" / "b" / "deep"); },
        [this] { fs::create_directories(watched() / "made"); },
        [this] { std::ofstream(watched() / "made" / "inside") << "x"; },
        [this] {
            fs::create_directories(root / "elsewhere" / "tree");
            fs::rename(root / "elsewhere", watched() / "moved in");
        },
        [this] { std::ofstream(watched() / "moved in" / "tree" / "inside") << "x"; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        // A new folder alone is a name change of a folder, which this filter leaves out.
        if (i == 2 || i == 4) {
            EXPECT_FALSE(signalled(handle)) << i;
            continue;
        }
        EXPECT_TRUE(signalled(handle)) << i;
        // Each counted change re-arms the handle, so the next step starts with it clear and must
        // signal on its own.
        ASSERT_TRUE(FindNextChangeNotification(handle));
        EXPECT_FALSE(signalled(handle)) << i;
    }
    // Opening "deep2" to append creates it, which is a name change.
    std::ofstream(watched() / "a" / "b" / "deep2", std::ios::app) << "x";
    EXPECT_TRUE(signalled(handle));
    ASSERT_TRUE(FindNextChangeNotification(handle));
    // The second append only writes to a file that already exists, so with a filter of names alone
    // the handle stays clear.
    std::ofstream(watched() / "a" / "b" / "deep2", std::ios::app) << "more";
    EXPECT_FALSE(signalled(handle)) << "a write is no name change";
    CloseHandle(handle);
}

TEST_F(WinChangeNotificationTest, RefusesWhatItCannotWatch) {
    const struct {
        LPCWSTR path;
        BOOL subtree;
        DWORD filter;
        DWORD error;
    } cases[] = {
        {L"D:\\outer\\missing", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_PATH_NOT_FOUND},
        {L"D:\\outer\\watched\\file", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_PATH_NOT_FOUND},
        {L"Q:\\unmapped", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_PATH_NOT_FOUND},
        {nullptr, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_INVALID_PARAMETER},
        {L"D:\\outer", FALSE, 0, ERROR_INVALID_PARAMETER},
        {L"D:\\outer\\missing", TRUE, FILE_NOTIFY_CHANGE_FILE_NAME, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFirstChangeNotificationW(c.path, c.subtree, c.filter), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // /proc reports no changes made by the kernel: not a file system whose changes all reach a watch.
    io::mapDrive(io::DriveMapping{L'P', "/proc", io::DriveType::Fixed, true, L"", L""});
    // The refusal comes when the watch is made, with ERROR_INVALID_FUNCTION, rather than as a
    // handle that would never signal.
    EXPECT_EQ(FindFirstChangeNotificationW(L"P:\\", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
}

}  // namespace
