// Drives, shares and special folders of the desktop model, and the System.IO answers that read them.
#include "io/Drives.h"
#include "io/IoException.h"
#include "io/IoText.h"
#include "io/NativePaths.h"
#include "io/NetworkConnections.h"
#include "io/Shares.h"
#include "io/KnownFolders.h"
#include "win/Desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a mapping with the defaults most tests want: fixed, ready, no label and no label failure.
io::DriveMapping driveAt(wchar_t letter, std::string folder, io::DriveType kind = io::DriveType::Fixed,
                         bool ready = true, std::wstring label = L"", std::wstring labelFailure = L"") {
    return io::DriveMapping{letter, std::move(folder), kind, ready, std::move(label), std::move(labelFailure)};
}

// Keeps the environment variables that special folders read, and puts them back.
class IoDrivesTest : public ::testing::Test {
protected:
    // Saves each variable's value, or that it was unset, so TearDown can restore it exactly.
    void SetUp() override {
        win::resetDesktop();
        for (const char* name : {"HOME", "TMPDIR", "XDG_DESKTOP_DIR"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // Variables that were unset before the test are unset again rather than set to empty.
            if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
        }
        win::resetDesktop();
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::string linuxOf(const std::wstring& windowsPath) {
    std::string out;
    return io::linuxPathOf(windowsPath, &out) ? out : std::string("<none>");
}

TEST_F(IoDrivesTest, ResetLeavesOneFixedDriveCAtRootWithoutLabel) {
    // Even with C cleared and D mapped, the reset leaves only C, fixed, ready, unlabelled and
    // mapped to the root.
    io::clearDrives();
    io::mapDrive(driveAt(L'd', "/tmp"));
    win::resetDesktop();
    const std::vector<io::DriveInfo> drives = io::DriveInfo::GetDrives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].Name(), L"C:\\");
    EXPECT_EQ(drives[0].DriveType(), io::DriveType::Fixed);
    EXPECT_TRUE(drives[0].IsReady());
    EXPECT_EQ(drives[0].VolumeLabel(), L"");
    EXPECT_EQ(linuxOf(L"C:\\usr\\bin"), "/usr/bin");
}

TEST_F(IoDrivesTest, DrivesListInLetterOrderWithKindReadinessAndLabel) {
    // E is mapped before D, yet the listing comes in letter order: C, D, E.
    io::mapDrive(driveAt(L'E', "/media/e", io::DriveType::Removable, false, L"Stick"));
    io::mapDrive(driveAt(L'D', "/srv/d", io::DriveType::Fixed, true, L"Data"));
    const std::vector<io::DriveInfo> drives = io::DriveInfo::GetDrives();
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[1].Name(), L"D:\\");
    EXPECT_EQ(drives[1].VolumeLabel(), L"Data");
    EXPECT_EQ(drives[2].DriveType(), io::DriveType::Removable);
    EXPECT_FALSE(drives[2].IsReady());
    // Asking a drive that is not ready for its label throws.
    EXPECT_THROW(drives[2].VolumeLabel(), io::IOException);
}

TEST_F(IoDrivesTest, LabelFailureUnmappedDriveAndFailedListingThrowTheirMessages) {
    // The label failure text becomes the exception message.
    io::mapDrive(driveAt(L'D', "/srv/d", io::DriveType::Fixed, true, L"", L"Access is denied."));
    try {
        // A lowercase letter with a colon and no backslash names the drive too.
        io::DriveInfo(L"d:").VolumeLabel();
        FAIL() << "no exception";
    } catch (const io::IOException& failure) {
        EXPECT_EQ(failure.Message(), L"Access is denied.");
    }
    // An unmapped drive reports NoRootDirectory instead of throwing; only its label throws.
    EXPECT_EQ(io::DriveInfo(L"Q:\\").DriveType(), io::DriveType::NoRootDirectory);
    EXPECT_THROW(io::DriveInfo(L"Q").VolumeLabel(), io::IOException);
    io::failDriveListing(L"no drives");
    EXPECT_THROW(io::DriveInfo::GetDrives(), io::IOException);
}

TEST_F(IoDrivesTest, QueriesAndListingsAreCounted) {
    // One listing, and two queries of C (IsReady and VolumeLabel); the listing itself adds no
    // query of C.
    io::DriveInfo::GetDrives();
    io::DriveInfo(L"C").IsReady();
    io::DriveInfo(L"C").VolumeLabel();
    EXPECT_EQ(io::driveListings(), 1);
    EXPECT_EQ(io::driveQueries(L'C'), 2);
    EXPECT_EQ(io::driveQueries(L'D'), 0);
}

TEST_F(IoDrivesTest, PathsResolveByTextAndDotDotStopsAtTheRoot) {
    io::mapDrive(driveAt(L'D', "/srv/data"));
    // E's folder keeps its trailing slash, and it shows in E:\a\.. below.
    io::mapDrive(driveAt(L'E', "/srv/e/"));
    // Dots and doubled separators are resolved on the text, and .. above the drive's root stays at
    // the root. Paths without a drive letter, or on an unmapped drive, give no Linux path.
    const std::pair<std::wstring, std::string> cases[] = {
        {L"D:\\a\\b.txt", "/srv/data/a/b.txt"},
        {L"d:/a/./b.txt", "/srv/data/a/b.txt"},
        {L"D:\\a\\..\\..\\..\\x", "/srv/data/x"},
        {L"D:", "/srv/data"},
        {L"D:\\", "/srv/data"},
        {L"C:\\..\\etc", "/etc"},
        {L"D:\\a\\\\b\\.\\c\\..\\d", "/srv/data/a/b/d"},
        {L"D:\\\u00e9t\u00e9\\..\\x", "/srv/data/x"},
        {L"E:\\a\\b", "/srv/e/a/b"},
        {L"E:\\a\\..", "/srv/e/"},
        {L"Z:\\a", "<none>"},
        {L"a\\b", "<none>"},
        {L"\\a\\b", "<none>"},
    };
    for (const auto& [windows, linux] : cases) EXPECT_EQ(linuxOf(windows), linux) << io::utf8FromWide(windows);
    // The check runs after resolving dots, so D:\a\.. is the root.
    EXPECT_TRUE(io::isVolumeRoot(L"D:\\a\\.."));
    EXPECT_TRUE(io::isVolumeRoot(L"E:\\"));
    EXPECT_FALSE(io::isVolumeRoot(L"D:\\a"));
}

TEST_F(IoDrivesTest, SharesAreReachableOnlyOnceConnected) {
    // A mapped share resolves only after connectShare; a wrong share name fails.
    io::mapShare(L"srv", L"Share", "/srv/share");
    EXPECT_EQ(linuxOf(L"\\\\srv\\share\\a.txt"), "<none>");
    EXPECT_FALSE(io::connectShare(L"srv", L"other"));
    // Server and share names match regardless of case.
    EXPECT_TRUE(io::connectShare(L"SRV", L"share"));
    EXPECT_EQ(linuxOf(L"\\\\srv\\share\\a.txt"), "/srv/share/a.txt");
    // Forward slashes work too, and .. stops at the share's root; a server alone names no share.
    EXPECT_EQ(linuxOf(L"//SRV/SHARE/../../x"), "/srv/share/x");
    EXPECT_EQ(linuxOf(L"\\\\srv"), "<none>");
    // The reset disconnects every share.
    win::resetDesktop();
    EXPECT_FALSE(io::shareConnected(L"srv", L"share"));
}

TEST_F(IoDrivesTest, NamesCrossAsUtf8WithCharactersAboveTheBasicPlaneWhole) {
    // Names cross as UTF-8, with a character above the basic plane written as one four-byte
    // sequence; windowsPathOf reverses it exactly.
    EXPECT_EQ(linuxOf(L"C:\\d\u00e9j\u00e0\\\U0001F600.txt"), "/d\xC3\xA9j\xC3\xA0/\xF0\x9F\x98\x80.txt");
    std::wstring back;
    ASSERT_TRUE(io::windowsPathOf("/d\xC3\xA9j\xC3\xA0/\xF0\x9F\x98\x80.txt", &back));
    EXPECT_EQ(back, L"C:\\d\u00e9j\u00e0\\\U0001F600.txt");
}

TEST_F(IoDrivesTest, NamesThatAreNotUtf8ComeBackAsTheSameBytes) {
    // Each name holds bytes that are not valid UTF-8; each must come back unchanged after a round
    // trip through wide text.
    const std::string names[] = {"a\xFFz", "\xA9", "\xC3", "\xE9t\xE9", "\xED\xB3\xA9", "\xC0\xAF", "\xF4\x90\x80\x80"};
    for (const std::string& name : names) {
        EXPECT_EQ(io::utf8FromWide(io::wideFromUtf8(name)), name);
    }
    // A byte that is not UTF-8 never reads as the character its Latin-1 reading would give.
    EXPECT_NE(io::wideFromUtf8("\xA9"), io::wideFromUtf8("\xC2\xA9"));
    // The invalid byte FF comes out as U+DCFF, not as a Latin-1 character.
    EXPECT_EQ(io::wideFromUtf8("a\xFFz"), L"a\xDCFFz");
    // Each unit of this pair comes out as the same three bytes, not as bytes of its own.
    EXPECT_EQ(io::utf8FromWide(L"\xD800\xDC7F"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "other lone surrogates have no bytes";
}

TEST_F(IoDrivesTest, WindowsPathOfPicksTheDriveThatHoldsTheFolderMostClosely) {
    // T's folder holds the path more closely than C's root, so T wins.
    io::mapDrive(driveAt(L'T', "/tmp/mapped"));
    std::wstring path;
    ASSERT_TRUE(io::windowsPathOf("/tmp/mapped/x/y", &path));
    EXPECT_EQ(path, L"T:\\x\\y");
    ASSERT_TRUE(io::windowsPathOf("/tmp/mapped", &path));
    EXPECT_EQ(path, L"T:\\");
    // /tmp/mappedother is not inside /tmp/mapped, even though the text starts the same, so C is
    // used.
    ASSERT_TRUE(io::windowsPathOf("/tmp/mappedother", &path));
    EXPECT_EQ(path, L"C:\\tmp\\mappedother");
    // With C unmapped, no drive holds /usr.
    io::unmapDrive(L'C');
    EXPECT_FALSE(io::windowsPathOf("/usr", &path));
}

TEST_F(IoDrivesTest, DrivesMapFromText) {
    std::wstring error;
    // Entries are separated by semicolons, each a letter, an equals sign and a folder, then
    // comma-separated words; the letter may be lowercase, and an empty folder unmaps that drive.
    ASSERT_TRUE(io::mapDrivesFromText(L"D=/srv/d;e=/media/e,removable,notready,label=Stick;C=", &error));
    EXPECT_FALSE(io::findDrive(L'C', nullptr));
    io::DriveMapping drive;
    ASSERT_TRUE(io::findDrive(L'E', &drive));
    EXPECT_EQ(drive.folder, "/media/e");
    EXPECT_EQ(drive.kind, io::DriveType::Removable);
    EXPECT_FALSE(drive.ready);
    EXPECT_EQ(drive.label, L"Stick");
    // An unknown word fails the text with its message and maps nothing from that entry; an entry
    // without a letter also fails.
    EXPECT_FALSE(io::mapDrivesFromText(L"F=/f,shiny", &error));
    EXPECT_EQ(error, L"unknown drive word: shiny");
    EXPECT_FALSE(io::findDrive(L'F', nullptr));
    EXPECT_FALSE(io::mapDrivesFromText(L"/f", &error));
}

TEST_F(IoDrivesTest, SpecialFoldersComeFromTheEnvironmentOnTheirDrive) {
    // With XDG_DESKTOP_DIR unset, Desktop and Documents are taken under HOME, which lies on H.
    io::mapDrive(driveAt(L'H', "/home/tester"));
    ::setenv("HOME", "/home/tester", 1);
    ::unsetenv("XDG_DESKTOP_DIR");
    ::setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_EQ(io::Environment::GetFolderPath(io::Environment::SpecialFolder::Desktop), L"H:\\Desktop");
    EXPECT_EQ(io::Environment::GetFolderPath(io::Environment::SpecialFolder::Personal), L"H:\\Documents");
    // TMPDIR lies on C and comes back with a trailing backslash.
    EXPECT_EQ(io::Path::GetTempPath(), L"C:\\var\\tmp\\");
    // An explicit temporary folder replaces TMPDIR.
    io::setSpecialFolder(io::DesktopFolder::Temporary, "/home/tester/t");
    EXPECT_EQ(io::Path::GetTempPath(), L"H:\\t\\");
    wchar_t buffer[win::MAX_PATH];
    ASSERT_EQ(win::SHGetFolderPathW(nullptr, win::CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, 0, buffer), win::S_OK);
    EXPECT_EQ(std::wstring(buffer), L"C:\\usr\\share\\desktop-directories");
}

TEST_F(IoDrivesTest, SpecialFoldersFailOnRequestAndWhenNoDriveHoldsThem) {
    // A failed folder throws with the given message from GetFolderPath.
    io::failSpecialFolder(io::DesktopFolder::Desktop, L"The folder is gone.");
    try {
        io::Environment::GetFolderPath(io::Environment::SpecialFolder::Desktop);
        FAIL() << "no exception";
    } catch (const io::IOException& failure) {
        EXPECT_EQ(failure.Message(), L"The folder is gone.");
    }
    io::failSpecialFolder(io::DesktopFolder::RecycleBin, L"no bin");
    wchar_t buffer[win::MAX_PATH];
    // SHGetFolderPathW reports E_FAIL both for a folder set to fail and for an id it does not
    // answer.
    EXPECT_EQ(win::SHGetFolderPathW(nullptr, win::CSIDL_BITBUCKET, nullptr, 0, buffer), win::E_FAIL);
    EXPECT_EQ(win::SHGetFolderPathW(nullptr, 0x7777, nullptr, 0, buffer), win::E_FAIL);
    // Once no drive holds the temporary folder, GetTempPath returns empty instead of throwing.
    io::unmapDrive(L'C');
    EXPECT_EQ(io::Path::GetTempPath(), L"");
    // The reset clears the requested failure.
    win::resetDesktop();
    EXPECT_NO_THROW(io::Environment::GetFolderPath(io::Environment::SpecialFolder::Desktop));
}

}  // namespace

namespace {

TEST_F(IoDrivesTest, NetworkConnectionMakesAMappedShareReachable) {
    io::mapShare(L"srv", L"share", "/srv/share");
    std::wstring remote = L"\\\\SRV\\share\\deeper\\x";
    win::NETRESOURCEW resource;
    resource.dwType = win::RESOURCETYPE_ANY;
    resource.lpRemoteName = remote.data();
    // The remote name may go deeper than the share; only server and share are matched, regardless
    // of case.
    EXPECT_EQ(win::WNetUseConnectionW(nullptr, &resource, nullptr, nullptr, win::CONNECT_INTERACTIVE, nullptr,
                                      nullptr, nullptr),
              win::NO_ERROR);
    EXPECT_TRUE(io::shareConnected(L"srv", L"share"));
    // Copies into writable strings because lpRemoteName takes a non-const pointer; another share,
    // no share, no server and no leading backslashes are all bad names.
    for (std::wstring bad : {L"\\\\srv\\other", L"\\\\srv", L"\\\\\\share", L"srv\\share"}) {
        resource.lpRemoteName = bad.data();
        EXPECT_EQ(win::WNetUseConnectionW(nullptr, &resource, nullptr, nullptr, 0, nullptr, nullptr, nullptr),
                  win::ERROR_BAD_NET_NAME) << io::utf8FromWide(bad);
    }
    EXPECT_EQ(win::WNetUseConnectionW(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr),
              win::ERROR_INVALID_PARAMETER);
    // Every call is counted, including the failed ones: 1 + 4 + 1 = 6; the reset sets the count
    // back to 0.
    EXPECT_EQ(win::networkConnectionCalls(), 6);
    win::resetDesktop();
    EXPECT_EQ(win::networkConnectionCalls(), 0);
}

}  // namespace
