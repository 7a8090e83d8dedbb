// The password key file made by hosts at the same moment: no host sees a key half-written, and every
// host ends up with the one key that was put in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include "core/Plugin_Prefs.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "io/KnownFolders.h"
#include "support/UserSandbox.h"
#include "win/Desktop.h"

namespace fs = std::filesystem;

namespace {

class PasswordKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        useFreshFolder();
    }
    void TearDown() override { win::resetDesktop(); }

    void useFreshFolder() {
        root_ = mirvel_test::sandboxHome() / ("key-" + std::to_string(++counter_));
        fs::create_directories(versionFolder());
        io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, root_.string());
    }
    fs::path versionFolder() const { return root_ / "Qor" / "Mir Vel" / "2.0"; }
    fs::path keyFile() const { return versionFolder() / "Mir Vel Key"; }
    std::string keyBytes() const {
        std::ifstream in(keyFile(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    fs::path root_;
    static inline int counter_ = 0;
};

// Hosts that each set a password in a folder without a key, all at once: none is told the key is
// damaged, and each one's password opens with the key left on disk.
TEST_F(PasswordKeyTest, HostsMakingTheKeyAtOnceShareOneWholeKey) {
    constexpr int kRounds = 60;
    constexpr int kHosts = 4;
    for (int round = 0; round < kRounds; ++round) {
        useFreshFolder();
        std::latch start(kHosts);
        std::vector<ucstring> errors(kHosts);
        std::vector<ucstring> readBack(kHosts);
        std::vector<std::thread> hosts;
        for (int i = 0; i < kHosts; ++i) {
            hosts.emplace_back([&, i] {
                PluginPrefsEx prefs;
                prefs.generateSystemPath(false);
                start.arrive_and_wait();
                errors[i] = prefs.setPasswordPref(L"MailPassword", L"secret " + std::to_wstring(i));
                readBack[i] = prefs.passwordPref(L"MailPassword", L"(not opened)");
            });
        }
        for (std::thread& host : hosts) host.join();
        for (int i = 0; i < kHosts; ++i) {
            ASSERT_EQ(errors[i], L"") << "round " << round << ", host " << i;
            ASSERT_EQ(readBack[i], L"secret " + std::to_wstring(i)) << "round " << round << ", host " << i;
        }
        ASSERT_EQ(keyBytes().size(), 32u);
        ASSERT_EQ(std::distance(fs::directory_iterator(versionFolder()), fs::directory_iterator()), 1)
            << "only the key is left in the folder";
    }
}

// A key file still being written in place (as a host of an older version does) is read once more
// before it is called damaged: here the rest of it is written as soon as the first look has closed it.
TEST_F(PasswordKeyTest, KeyStillBeingWrittenIsLookedAtOnceMore) {
    const std::string whole(32, 'k');
    {
        const int fd = ::open(keyFile().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, whole.data(), 5), 5);
        ::close(fd);
    }
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, keyFile().c_str(), IN_CLOSE_NOWRITE), 0);
    std::thread writer([&] {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1) return;
        std::ofstream(keyFile(), std::ios::binary | std::ios::app) << whole.substr(5);
    });
    PluginPrefsEx prefs;
    const ucstring error = prefs.setPasswordPref(L"MailPassword", L"secret");
    writer.join();
    ::close(watch);
    EXPECT_EQ(error, L"");
    EXPECT_EQ(keyBytes(), whole) << "the key written by the other host is kept";
    EXPECT_EQ(prefs.passwordPref(L"MailPassword", L"(not opened)"), L"secret");
}

// The key is made owner-only from the start; when the file system will not keep it so, or writing or
// placing it fails, no key is left behind and the password is not stored.
TEST_F(PasswordKeyTest, KeyThatCannotBeMadePrivateAndWholeIsNotLeft) {
    struct Case {
        const char* what;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"restriction", [] { io::injectFileFault({"File.SetOwnerOnlyAccess", L"Access is denied.", 1, false}); }},
        {"write", [] { io::failFileStreamOperation(io::FileStreamOperation::Write, 1, L"The disk is full."); }},
        {"placing", [] { io::failFileStreamOperation(io::FileStreamOperation::RenameOver, 1, L"Access is denied."); }},
    };
    for (const Case& c : cases) {
        useFreshFolder();
        c.fail();
        PluginPrefsEx prefs;
        const ucstring error = prefs.setPasswordPref(L"MailPassword", L"secret");
        EXPECT_EQ(error.rfind(L"The password key file could not be created (", 0), 0u)
            << c.what << ": " << ucstringToUTF8String(error);
        EXPECT_FALSE(prefs.prefExists(L"MailPassword")) << c.what;
        EXPECT_TRUE(fs::is_empty(versionFolder())) << c.what;

        ASSERT_EQ(prefs.setPasswordPref(L"MailPassword", L"secret"), L"") << c.what;
        struct stat info {};
        ASSERT_EQ(stat(keyFile().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
    }
}

}  // namespace
