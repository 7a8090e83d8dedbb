// Preferences: the file and its folder, the reload rule, the take-over of an older version's file,
// password protection and the older scramble.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostFixture.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_PrefsCrypto.h"
#include "core/Qor_Debug.h"
#include "io/FileStream.h"
#include "io/KnownFolders.h"
#include "support/UserSandbox.h"
#include "win/Desktop.h"
#include "win/DesktopClock.h"

namespace fs = std::filesystem;

namespace {

TEST(PasswordScrambleTest, BothDirections) {
    struct Case {
        std::string plain;
        size_t length;
    };
    const Case cases[] = {{"", 0}, {"abc", 7}, {"Abcd", 8}, {"zZ9-", 8}, {"PassWord42", 20}, {"yY", 4}};
    for (const Case& c : cases) {
        const std::string scrambled = encryptPassword(c.plain);
        EXPECT_EQ(scrambled.size(), c.length) << c.plain;
        EXPECT_EQ(decryptPassword(scrambled), c.plain) << c.plain;
        EXPECT_EQ(scrambled.find(c.plain.empty() ? "x" : c.plain), std::string::npos) << c.plain;
    }
    // Letters change case and shift by the length; the negative remainder still lands in a..z:
    // 'Z' with n = 1 gives 'a' + ((0 - 1) mod 26) = 'z'; 'a' with n = 2 gives 'A' + ((25 + 2) mod 26) = 'B'.
    EXPECT_EQ(encryptPassword("Z")[1], 'z');
    EXPECT_EQ(encryptPassword("a1")[0], 'B');
    EXPECT_EQ(decryptPassword("Bx1y"), "a1");
    EXPECT_EQ(decryptPassword("7zQ"), "Z") << "odd: the first byte is a filler";
    EXPECT_EQ(decryptPassword("3A7"), "a") << "'A' - 'A' - 1 is -1, which is 25 mod 26";
}

class PreferencesTest : public HostFixture {
protected:
    void SetUp() override {
        win::resetDesktop();
        root_ = mirvel_test::sandboxHome() / ("prefs-" + std::to_string(++counter_));
        fs::create_directories(root_);
        io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, root_.string());
        win::setDesktopClock(1907749230LL * 1000000);  // 2030-06-15 10:20:30
    }
    void TearDown() override {
        setDebugMode(DebugModeOff, L"", L"", L"");
        HostFixture::TearDown();
        win::resetDesktop();
    }
    fs::path versionFolder() const { return root_ / "Qor" / "Mir Vel" / "2.0"; }
    std::string fileText(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const fs::path& file, const std::string& text, int64_t secondsFromClock) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        const int64_t when = (win::desktopNow() - localOffset()) / 1000000 + secondsFromClock;
        const struct timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }
    static int64_t localOffset() {
        const time_t at = 1907749230;
        struct tm local {};
        localtime_r(&at, &local);
        return static_cast<int64_t>(local.tm_gmtoff) * 1000000;
    }

    fs::path root_;
    static inline int counter_ = 0;
};

TEST_F(PreferencesTest, SavedFileReadsBackEveryKindOfValue) {
    PluginPrefsEx prefs;
    prefs.setStringPref(L"Greeting", L"say \"hi\" \\ or ? and = too");
    prefs.setListPref(L"Lines", L"one\rtwo");
    prefs.setBooleanPref(L"AddHelp", false);
    prefs.setStringPref(L"bad=name", L"x");
    prefs.setStringPref(L"", L"x");
    ASSERT_TRUE(prefs.save());

    const fs::path file = versionFolder() / "Mir Vel Prefs";
    const std::string text = fileText(file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    PluginPrefsEx again;
    ASSERT_TRUE(again.load(true));
    EXPECT_EQ(again.systemPrefs().size(), 3u) << "refused names were not stored";
    EXPECT_EQ(again.pref(L"greeting", QorVariable()).stringValue(), L"say \"hi\" \\ or ? and = too");
    EXPECT_EQ(again.pref(L"Lines", QorVariable()).listValue(), (ucstringlist{L"one", L"two"}));
    EXPECT_FALSE(again.booleanPref(L"AddHelp", true));
}

TEST_F(PreferencesTest, FileIsLookedAtAgainOnlySixtySecondsAfterItsModification) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    writeFile(file, "Colour=\"red\"\r\n", -20);
    PluginPrefsEx prefs;
    ASSERT_TRUE(prefs.load(false));
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"red");

    writeFile(file, "Colour=\"blue\"\r\n", 0);
    win::advanceDesktopClock(39LL * 1000000);
    prefs.load(false);
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"red") << "39 s after load, 59 s after the edit";
    win::advanceDesktopClock(1LL * 1000000);
    prefs.load(false);
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"blue");
}

// Past the minute every call looks, however the file or its folder changed; a file whose content
// changed but whose modification time did not is not read again.
TEST_F(PreferencesTest, EveryChangePastTheMinuteIsSeenByTheNextCall) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    writeFile(file, "Colour=\"red\"\r\n", -200);
    PluginPrefsEx prefs;
    prefs.load(false);
    auto colour = [&prefs] {
        // A few calls, so that the looks that follow a full one are the ones tried.
        for (int i = 0; i < 3; ++i) prefs.load(false);
        QorVariable none;
        none.setStringValue(L"none");
        return prefs.pref(L"Colour", none).stringValue();
    };
    auto setTime = [](const fs::path& path, int64_t secondsFromClock) {
        const int64_t when = (win::desktopNow() - localOffset()) / 1000000 + secondsFromClock;
        const struct timespec times[2] = {{static_cast<time_t>(when), 0}, {static_cast<time_t>(when), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    ASSERT_EQ(colour(), L"red");

    writeFile(file, "Colour=\"rewritten\"\r\n", -190);
    EXPECT_EQ(colour(), L"rewritten");

    writeFile(versionFolder() / "Mir Vel Prefs.new", "Colour=\"replaced\"\r\n", -180);
    fs::rename(versionFolder() / "Mir Vel Prefs.new", file);
    EXPECT_EQ(colour(), L"replaced");

    writeFile(file, "Colour=\"touched\"\r\n", -180);
    EXPECT_EQ(colour(), L"replaced") << "same modification time: not read again";
    setTime(file, -170);
    EXPECT_EQ(colour(), L"touched");

    fs::remove(file);
    EXPECT_EQ(colour(), L"none") << "a file that went away empties the preferences";
    writeFile(file, "Colour=\"back\"\r\n", -160);
    EXPECT_EQ(colour(), L"back");

    // The folder itself replaced by another one.
    writeFile(root_ / "Qor" / "Mir Vel" / "next" / "Mir Vel Prefs", "Colour=\"next folder\"\r\n", -150);
    fs::rename(versionFolder(), root_ / "Qor" / "Mir Vel" / "2.0.old");
    fs::rename(root_ / "Qor" / "Mir Vel" / "next", versionFolder());
    EXPECT_EQ(colour(), L"next folder");

    // A folder above it renamed: the older product folder name is found instead.
    writeFile(root_ / "Qor" / "Mir_Vel" / "2.0" / "Mir Vel Prefs", "Colour=\"older product name\"\r\n", -140);
    EXPECT_EQ(colour(), L"next folder");
    fs::rename(root_ / "Qor" / "Mir Vel", root_ / "Qor" / "Mir Vel.old");
    EXPECT_EQ(colour(), L"older product name");
    writeFile(root_ / "Qor" / "Mir_Vel" / "2.0" / "Mir Vel Prefs", "Colour=\"still seen\"\r\n", -130);
    EXPECT_EQ(colour(), L"still seen");
}

// Without a file to read or take over, calls answer from a change notification once it is set up;
// a file or folder that comes, changes or goes between two calls is still seen by the second.
TEST_F(PreferencesTest, WithoutAFileEveryChangeIsSeenByTheNextCall) {
    const fs::path product = root_ / "Qor" / "Mir Vel";
    fs::create_directories(versionFolder());
    PluginPrefsEx prefs;
    auto colour = [&prefs] {
        for (int i = 0; i < 3; ++i) prefs.load(false);
        QorVariable none;
        none.setStringValue(L"none");
        return prefs.pref(L"Colour", none).stringValue();
    };
    ASSERT_EQ(colour(), L"none");

    // An older version's folder, empty at first, then with a file to take over.
    fs::create_directories(product / "1.5");
    EXPECT_EQ(colour(), L"none");
    writeFile(product / "1.5" / "Mir_Vel Prefs", "Colour=\"older\"\r\n", -100);
    prefs.load(false);
    EXPECT_EQ(prefs.importedVersion(), L"1.5") << "taken over at the first call after it came";
    EXPECT_EQ(colour(), L"older");
    ASSERT_TRUE(fs::exists(versionFolder() / "Mir Vel Prefs"));

    fs::remove(versionFolder() / "Mir Vel Prefs");
    EXPECT_EQ(colour(), L"none");
    writeFile(versionFolder() / "Mir Vel Prefs", "Colour=\"made\"\r\n", -100);
    EXPECT_EQ(colour(), L"made");
    fs::remove(versionFolder() / "Mir Vel Prefs");
    EXPECT_EQ(colour(), L"none");

    // The version folder itself going and coming back.
    fs::remove_all(product);
    EXPECT_EQ(colour(), L"none");
    writeFile(versionFolder() / "Mir Vel Prefs", "Colour=\"back\"\r\n", -90);
    EXPECT_EQ(colour(), L"back");
}

// Without a preference folder (none can be made: the application-data folder lies under a file),
// calls see the way cleared, and the application-data folder moved, at once.
TEST_F(PreferencesTest, WithoutAPreferenceFolderTheWayClearedIsSeenByTheNextCall) {
    const fs::path blocker = root_ / "blocker";
    writeFile(blocker, "not a folder", -100);
    io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, (blocker / "data").string());
    PluginPrefsEx prefs;
    auto colour = [&prefs] {
        for (int i = 0; i < 3; ++i) prefs.load(false);
        QorVariable none;
        none.setStringValue(L"none");
        return prefs.pref(L"Colour", none).stringValue();
    };
    ASSERT_EQ(colour(), L"none");
    EXPECT_FALSE(fs::exists(blocker / "data"));

    fs::remove(blocker);
    writeFile(blocker / "data" / "Qor" / "Mir Vel" / "2.0" / "Mir Vel Prefs", "Colour=\"cleared\"\r\n", -100);
    EXPECT_EQ(colour(), L"cleared");

    // Blocked again, then the application-data folder set elsewhere without any change on the disk.
    PluginPrefsEx fresh;
    writeFile(root_ / "moved" / "Qor" / "Mir Vel" / "2.0" / "Mir Vel Prefs", "Colour=\"moved\"\r\n", -100);
    io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, (root_ / "missing" / "x").string());
    fs::create_directories(root_ / "missing");
    writeFile(root_ / "missing" / "x", "a file", -100);
    for (int i = 0; i < 3; ++i) fresh.load(false);
    EXPECT_FALSE(fresh.prefExists(L"Colour"));
    io::setSpecialFolder(io::DesktopFolder::LocalApplicationData, (root_ / "moved").string());
    fresh.load(false);
    EXPECT_EQ(fresh.pref(L"Colour", QorVariable()).stringValue(), L"moved");
}

TEST_F(PreferencesTest, TakesOverTheNewestOlderVersionOnceWithoutItsDebugMode) {
    writeFile(root_ / "Qor" / "Mir Vel" / "1.0" / "Mir Vel Prefs", "Colour=\"old\"\r\n", -100);
    writeFile(root_ / "Qor" / "Mir Vel" / "1.5" / "Mir_Vel Prefs", "Colour=\"newer\"\r\nDebugMode=\"On\"\r\n", -100);
    writeFile(root_ / "Qor" / "Mir Vel" / "2.5" / "Mir Vel Prefs", "Colour=\"future\"\r\n", -100);
    fs::create_directories(root_ / "Qor" / "Mir Vel" / "1.5 beta");
    fs::create_directories(versionFolder());

    PluginPrefsEx prefs;
    ASSERT_TRUE(prefs.load(false));
    EXPECT_EQ(prefs.importedVersion(), L"1.5");
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"newer");
    const std::string saved = fileText(versionFolder() / "Mir Vel Prefs");
    EXPECT_NE(saved.find("Colour=\"newer\""), std::string::npos);
    EXPECT_EQ(saved.find("DebugMode"), std::string::npos) << "the save writes the current (off) debug state";
}

TEST_F(PreferencesTest, PasswordsAreStoredEncryptedAndOldScrambledValuesStillRead) {
    PluginPrefsEx prefs;
    ASSERT_EQ(prefs.setPasswordPref(L"ServerPassword", L"s3cret \u00e9"), L"");
    ASSERT_TRUE(prefs.save());
    const std::string text = fileText(versionFolder() / "Mir Vel Prefs");
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_NE(text.find("$$aes256gcm$"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat((versionFolder() / "Mir Vel Key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string firstSealed = ucstringToUTF8String(prefs.pref(L"ServerPassword", QorVariable()).stringValue());
    ASSERT_EQ(prefs.setPasswordPref(L"ServerPassword", L"s3cret \u00e9"), L"");
    EXPECT_NE(ucstringToUTF8String(prefs.pref(L"ServerPassword", QorVariable()).stringValue()), firstSealed)
        << "a fresh nonce for every value";

    PluginPrefsEx again;
    ASSERT_TRUE(again.load(true));
    EXPECT_EQ(again.passwordPref(L"serverpassword", L"none"), L"s3cret \u00e9");
    EXPECT_EQ(again.passwordPref(L"OtherPassword", L"none"), L"none");

    // A value moved to another name does not open.
    again.setStringPref(L"MovedPassword", again.pref(L"ServerPassword", QorVariable()).stringValue());
    EXPECT_EQ(again.passwordPref(L"MovedPassword", L"refused"), L"refused");

    // The older scrambled form is read, and the next save encrypts it.
    again.setStringPref(L"LegacyPassword", ucstringFromString(encryptPassword("Old1")));
    EXPECT_EQ(again.passwordPref(L"LegacyPassword", L""), L"Old1");
    ASSERT_TRUE(again.save());
    EXPECT_TRUE(isSealedPassword(again.pref(L"LegacyPassword", QorVariable()).stringValue()));
    EXPECT_EQ(again.passwordPref(L"LegacyPassword", L""), L"Old1");
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFile) {
    PluginPrefsEx prefs;
    prefs.setStringPref(L"Colour", L"red");
    ASSERT_TRUE(prefs.save());
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    const std::string before = fileText(file);

    prefs.setStringPref(L"Colour", L"blue");
    io::failFileStreamOperation(io::FileStreamOperation::Write, 1, L"There is not enough space on the disk.", true);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(fileText(file), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(versionFolder()), fs::directory_iterator()), 1)
        << "no partial file is left beside it";
}

TEST_F(PreferencesTest, SavingBlankPreferencesDeletesTheFile) {
    PluginPrefsEx prefs;
    prefs.setStringPref(L"Colour", L"red");
    ASSERT_TRUE(prefs.save());
    prefs.mutableSystemPrefs().clear();
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs"));
}

}  // namespace
