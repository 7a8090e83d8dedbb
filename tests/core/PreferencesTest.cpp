// Preferences: the file and its folder, the reload rule, the take-over of an older version's file,
// password protection and the older scramble.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cwchar>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "HostFixture.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_PrefsCrypto.h"
#include "core/Qor_Debug.h"
#include "io/FileStream.h"
#include "io/FileSystem.h"
#include "io/KnownFolders.h"
#include "io/NativePaths.h"
#include "support/UserSandbox.h"
#include "win/Desktop.h"
#include "win/DesktopClock.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// What a preference set holds, entry by entry, for comparing one set with another.
struct PrefEntry {
    ucstring name;
    QorVariableType type;
    ucstring text;
    bool operator==(const PrefEntry& other) const {
        return name == other.name && type == other.type && text == other.text;
    }
};

void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << "{" << ucstringToUTF8String(entry.name) << " (" << entry.name.size() << ") type " << entry.type << ": "
         << ucstringToUTF8String(entry.text).substr(0, 80) << " (" << entry.text.size() << ")}";
}

std::vector<PrefEntry> entriesOf(const QorVariableArray& set) {
    std::vector<PrefEntry> entries;
    for (const QorVariable& entry : set) entries.push_back({entry.name(), entry.type(), entry.variableAsString(StringLineEndingTypeCR)});
    return entries;
}

// Stores the value as Configure's SET does: a value holding CR as a list of lines, else as text.
void setAsConfigureDoes(PluginPrefs& prefs, const ucstring& name, const ucstring& value) {
    if (value.find(L'\r') != ucstring::npos)
        prefs.setListPref(name, value);
    else
        prefs.setStringPref(name, value);
}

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
        cleanupDebugVarsCache();
        mutableDebugLogFolderName().clear();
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

// A few calls, so that the looks that follow a full one are the ones tried; then the colour they left.
ucstring colourAfterCalls(PluginPrefsEx& prefs) {
    for (int i = 0; i < 3; ++i) prefs.load(false);
    QorVariable none;
    none.setStringValue(L"none");
    return prefs.pref(L"Colour", none).stringValue();
}

// A folder notification does not follow links. With a link at the file (symbolic, or another hard
// link elsewhere) or anywhere on its way, a change behind the link is still seen by the next call, as
// a full look sees it; so it is when the file becomes a link after the calls began.
TEST_F(PreferencesTest, ChangesBehindALinkToTheFileOrOnItsWayAreSeen) {
    const fs::path elsewhere = root_ / "elsewhere";
    const fs::path qor = root_ / "Qor", product = qor / "Mir Vel";
    // Each lays out the file with the text given, reached through a link (or made one later); answers
    // where a change behind the link is made.
    const struct {
        const char* where;
        std::function<fs::path(const std::string& text)> arrange;
        std::function<fs::path(const std::string& text)> afterFirstCalls;
    } cases[] = {
        {"the file",
         [&](const std::string& text) {
             writeFile(elsewhere / "prefs", text, -200);
             fs::create_directories(versionFolder());
             fs::create_symlink(elsewhere / "prefs", versionFolder() / "Mir Vel Prefs");
             return elsewhere / "prefs";
         },
         nullptr},
        {"the file, with a hard link elsewhere",
         [&](const std::string& text) {
             writeFile(versionFolder() / "Mir Vel Prefs", text, -200);
             fs::create_directories(elsewhere);
             fs::create_hard_link(versionFolder() / "Mir Vel Prefs", elsewhere / "prefs");
             return elsewhere / "prefs";
         },
         nullptr},
        {"the file, once calls began",
         [&](const std::string& text) {
             writeFile(versionFolder() / "Mir Vel Prefs", text, -200);
             return versionFolder() / "Mir Vel Prefs";
         },
         [&](const std::string& text) {
             writeFile(elsewhere / "prefs", text, -195);
             fs::create_symlink(elsewhere / "prefs", versionFolder() / "Mir Vel Prefs.new");
             fs::rename(versionFolder() / "Mir Vel Prefs.new", versionFolder() / "Mir Vel Prefs");
             return elsewhere / "prefs";
         }},
        {"2.0",
         [&](const std::string& text) {
             writeFile(elsewhere / "Mir Vel Prefs", text, -200);
             fs::create_directories(product);
             fs::create_directory_symlink(elsewhere, versionFolder());
             return elsewhere / "Mir Vel Prefs";
         },
         nullptr},
        {"Mir Vel",
         [&](const std::string& text) {
             writeFile(elsewhere / "2.0" / "Mir Vel Prefs", text, -200);
             fs::create_directories(qor);
             fs::create_directory_symlink(elsewhere, product);
             return elsewhere / "2.0" / "Mir Vel Prefs";
         },
         nullptr},
        {"Qor",
         [&](const std::string& text) {
             writeFile(elsewhere / "Mir Vel" / "2.0" / "Mir Vel Prefs", text, -200);
             fs::create_directory_symlink(elsewhere, qor);
             return elsewhere / "Mir Vel" / "2.0" / "Mir Vel Prefs";
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::path target = c.arrange("Colour=\"red\"\r\n");
        PluginPrefsEx prefs;
        ASSERT_EQ(colourAfterCalls(prefs), L"red");
        if (c.afterFirstCalls) {
            target = c.afterFirstCalls("Colour=\"linked\"\r\n");
            EXPECT_EQ(colourAfterCalls(prefs), L"linked");
        }
        writeFile(target, "Colour=\"blue\"\r\n", -190);
        EXPECT_EQ(colourAfterCalls(prefs), L"blue");
        writeFile(target, "Colour=\"green\"\r\n", -180);
        EXPECT_EQ(colourAfterCalls(prefs), L"green");
    }
}

// Without a file to read or take over: with a link at "2.0", at an older version's folder (there from
// the start or made once calls began) or on the way to them, a file put behind the link is seen by the
// next call.
TEST_F(PreferencesTest, WithoutAFileOneMadeBehindALinkIsSeen) {
    const fs::path elsewhere = root_ / "elsewhere";
    const fs::path qor = root_ / "Qor", product = qor / "Mir Vel";
    // Each lays out the folders with a link among them; answers where a file put behind the link goes.
    const struct {
        const char* where;
        std::function<fs::path()> arrange;
        std::function<fs::path()> afterFirstCalls;
    } cases[] = {
        {"2.0",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directories(product);
             fs::create_directory_symlink(elsewhere, versionFolder());
             return elsewhere / "Mir Vel Prefs";
         },
         nullptr},
        {"an older version's folder",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directories(versionFolder());
             fs::create_directory_symlink(elsewhere, product / "1.5");
             return elsewhere / "Mir_Vel Prefs";
         },
         nullptr},
        {"an older version's folder, once calls began",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directories(versionFolder());
             return elsewhere / "Mir Vel Prefs";
         },
         [&] {
             fs::create_directory_symlink(elsewhere, product / "1.5");
             return elsewhere / "Mir Vel Prefs";
         }},
        {"Mir Vel",
         [&] {
             fs::create_directories(elsewhere / "2.0");
             fs::create_directories(qor);
             fs::create_directory_symlink(elsewhere, product);
             return elsewhere / "2.0" / "Mir Vel Prefs";
         },
         nullptr},
        {"Qor",
         [&] {
             fs::create_directories(elsewhere / "Mir Vel" / "2.0");
             fs::create_directory_symlink(elsewhere, qor);
             return elsewhere / "Mir Vel" / "2.0" / "Mir Vel Prefs";
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::path target = c.arrange();
        PluginPrefsEx prefs;
        ASSERT_EQ(colourAfterCalls(prefs), L"none");
        if (c.afterFirstCalls) {
            target = c.afterFirstCalls();
            ASSERT_EQ(colourAfterCalls(prefs), L"none");
        }
        writeFile(target, "Colour=\"behind the link\"\r\n", -100);
        EXPECT_EQ(colourAfterCalls(prefs), L"behind the link");
    }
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
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(versionFolder())) left.push_back(entry.path().filename());
    std::erase(left, fs::path("Mir Vel Prefs.lock"));
    EXPECT_EQ(left, std::vector<fs::path>{"Mir Vel Prefs"}) << "no partial file is left beside it";
}

TEST_F(PreferencesTest, SavingBlankPreferencesDeletesTheFile) {
    PluginPrefsEx prefs;
    prefs.setStringPref(L"Colour", L"red");
    ASSERT_TRUE(prefs.save());
    prefs.mutableSystemPrefs().clear();
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs"));
}

// Every name a SET accepts reads back after a restart, under the name as stored; the names the file
// cannot carry are refused. Awkward characters are tried inside a name, at its start and at its end
// (where the blanks and line breaks that trimming takes off do not count).
TEST_F(PreferencesTest, EveryAcceptedNameReadsBackAndTheOthersAreRefused) {
    std::vector<wchar_t> awkward = {L'\t', L'\v', L'\f', L'\r', L'\n', L'\0', L'\x7f', L'\x85', L'\xa0',
                                    L'\u2028', L'\ufeff', L'\u00e9', L'\u540d', L'\U0001F600'};
    for (wchar_t c = 0x21; c < 0x7f; ++c)
        if (!iswalnum(c)) awkward.push_back(c);
    const ucstring refused(L"=?\"'${};\r\n");

    PluginPrefsEx prefs;
    int accepted = 0;
    for (const wchar_t c : awkward) {
        for (const ucstring& name : {L"in" + ucstring(1, c) + L"side", ucstring(1, c) + L"lead", L"trail" + ucstring(1, c)}) {
            const ucstring error = preferenceNameError(name);
            EXPECT_EQ(error.empty(), stringTrim(name).find_first_of(refused) == ucstring::npos) << "U+" << std::hex << unsigned(c);
            if (error.empty())
                prefs.setStringPref(name, L"value " + std::to_wstring(++accepted));
            else
                EXPECT_EQ(error.rfind(L"A preference name may not hold '=', '?', '\"', ''', '$', '{', '}', ';', CR or LF: ", 0), 0u);
        }
    }
    prefs.setStringPref(L"Size {big}", L"12");
    prefs.setStringPref(L"After", L"still here");
    ASSERT_TRUE(prefs.save());

    PluginPrefsEx again;
    ASSERT_TRUE(again.load(true));
    EXPECT_EQ(entriesOf(again.systemPrefs()), entriesOf(prefs.systemPrefs()));
    EXPECT_EQ(again.pref(L"After", QorVariable()).stringValue(), L"still here");
}

// Every value reads back as stored, each under a name of its own.
TEST_F(PreferencesTest, AwkwardValuesReadBackAsStored) {
    std::vector<ucstring> values = {L"", L" ", L"  padded  ", L"a\rb", L"a\nb", L"a\r\nb\r", L"\r", L"tab\there",
                                    L"v\vt", L"<CR>", L"<#13>", L"<#60><", L"ends in \\", L"\\\\?\\", L"'quoted'",
                                    L"\"quoted\"", L"'", L"12", L"-1.5", L"{a=1}", L"Gr\u00f6\u00dfe \u540d \U0001F600",
                                    L"nul\0inside"s, ucstring(100000, L'x') + L"?\"\\",
                                    // a list of one line once its quotes are stripped
                                    L"\"kept\"\r", L" '0' \r\n"};
    for (wchar_t c = 0x21; c < 0x7f; ++c)
        if (!iswalnum(c)) values.push_back(ucstring(1, c) + L"mid" + ucstring(1, c) + L"dle" + ucstring(1, c));

    PluginPrefsEx prefs;
    for (size_t i = 0; i < values.size(); ++i) setAsConfigureDoes(prefs, L"Value " + std::to_wstring(i), values[i]);
    ASSERT_TRUE(prefs.save());

    PluginPrefsEx again;
    ASSERT_TRUE(again.load(true));
    EXPECT_EQ(entriesOf(again.systemPrefs()), entriesOf(prefs.systemPrefs()));
}

// A file that stops reading part way is copied beside itself before the next save rewrites it
// without what was not read; a later copy never replaces an earlier one, and bytes a copy already
// holds are not copied again.
TEST_F(PreferencesTest, FileThatDidNotReadWholeIsKeptBeforeTheNextSave) {
    struct Case {
        const char* what;
        std::string badLine;
    };
    const Case cases[] = {{"a Latin-1 byte", "Town=\"Z\xfcrich\""},
                          {"an unterminated quote", "Town=\"Zurich"},
                          {"a duplicate name", "First=\"again\""}};
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    for (const Case& c : cases) {
        fs::remove_all(versionFolder());
        const std::string text = "\xEF\xBB\xBF" "First=\"one\"\r\n" + c.badLine + "\r\nLast=\"hidden\"\r\n";
        const std::string later = text + "Later=\"yes\"\r\n";
        const std::pair<const std::string*, const char*> saves[] = {
            {&text, "Mir Vel Prefs.unread"}, {&later, "Mir Vel Prefs.unread.2"}, {&text, "Mir Vel Prefs.unread"}};
        for (const auto& [broken, kept] : saves) {
            writeFile(file, *broken, -100);
            PluginPrefsEx prefs;
            prefs.load(false);
            EXPECT_TRUE(prefs.prefExists(L"First")) << c.what;
            prefs.setStringPref(L"Added", L"new");
            ASSERT_TRUE(prefs.save()) << c.what;
            EXPECT_EQ(fileText(versionFolder() / kept), *broken) << c.what << ": " << kept;
        }
        EXPECT_EQ(fileText(versionFolder() / "Mir Vel Prefs.unread"), text) << c.what << ": the first copy stays";
        EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs.unread.3")) << c.what;
    }

    // A file that reads whole is not copied.
    fs::remove_all(versionFolder());
    writeFile(file, "First=\"one\"\r\n", -100);
    PluginPrefsEx prefs;
    prefs.load(false);
    prefs.setStringPref(L"Added", L"new");
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs.unread"));
}

TEST_F(PreferencesTest, FileThatCannotBeKeptIsNotRewritten) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    const std::string text = "First=\"one\"\r\nTown=\"Zurich\r\nLast=\"hidden\"\r\n";
    writeFile(file, text, -100);
    PluginPrefsEx prefs;
    prefs.load(false);
    prefs.setStringPref(L"Added", L"new");
    io::injectFileFault({"File.Copy", L"There is not enough space on the disk.", 1, false});
    EXPECT_FALSE(prefs.save());
    const ucstring failure = prefs.saveError();
    EXPECT_EQ(failure.rfind(L"The file did not read whole. Could not keep a copy of C:\\", 0), 0u)
        << ucstringToUTF8String(failure);
    EXPECT_TRUE(failure.ends_with(L"\\Mir Vel Prefs: There is not enough space on the disk."))
        << ucstringToUTF8String(failure);
    EXPECT_EQ(fileText(file), text);
    ASSERT_TRUE(prefs.save()) << "the next save keeps the copy and writes";
    EXPECT_EQ(prefs.saveError(), L"");
    EXPECT_EQ(fileText(versionFolder() / "Mir Vel Prefs.unread"), text);
}

// A file that could not be opened, read or positioned in is not loaded: nothing changes, no copy of
// it is kept, and the next call reads it.
TEST_F(PreferencesTest, FileThatCouldNotBeReadIsNotLoadedAndTheNextCallLooksAgain) {
    const io::FileStreamOperation operations[] = {io::FileStreamOperation::Open, io::FileStreamOperation::Read,
                                                  io::FileStreamOperation::Seek};
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    for (const io::FileStreamOperation operation : operations) {
        fs::remove_all(versionFolder());
        writeFile(file, "Colour=\"red\"\r\nSize=\"12\"\r\n", -100);
        PluginPrefsEx prefs;
        io::failFileStreamOperation(operation, 1, L"The file is in use by another process.");
        prefs.load(false);
        EXPECT_FALSE(prefs.prefExists(L"Colour")) << int(operation);
        prefs.load(false);
        EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"red") << int(operation);
        prefs.setStringPref(L"Town", L"Bern");
        ASSERT_TRUE(prefs.save()) << int(operation);
        EXPECT_NE(fileText(file).find("Size=\"12\""), std::string::npos) << int(operation);
        EXPECT_NE(fileText(file).find("Town=\"Bern\""), std::string::npos) << int(operation);
        EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs.unread")) << int(operation);
    }

    // An older version's file that could not be read is taken over at the next call.
    fs::remove_all(root_ / "Qor");
    fs::create_directories(versionFolder());
    writeFile(root_ / "Qor" / "Mir Vel" / "1.5" / "Mir Vel Prefs", "Colour=\"older\"\r\n", -100);
    PluginPrefsEx prefs;
    io::failFileStreamOperation(io::FileStreamOperation::Read, 1, L"The file is in use by another process.");
    prefs.load(false);
    EXPECT_EQ(prefs.importedVersion(), L"");
    EXPECT_FALSE(fs::exists(file));
    prefs.load(false);
    EXPECT_EQ(prefs.importedVersion(), L"1.5");
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"older");
}

// A save reads a file it has not read as it is now before it replaces it, and keeps what changed in
// memory since; one it still cannot read is not replaced, and what it could not write is held in
// memory only: later saves write the file's own entry for it until it is set again.
TEST_F(PreferencesTest, SaveNeverReplacesAFileItHasNotRead) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    const std::string text = "Colour=\"red\"\r\nDebugMode=\"On\"\r\n";
    writeFile(file, text, -100);
    PluginPrefsEx prefs;
    io::failFileStreamOperation(io::FileStreamOperation::Open, 1, L"The file is in use by another process.", true);
    prefs.load(false);
    prefs.setStringPref(L"Town", L"Bern");
    EXPECT_FALSE(prefs.save());
    std::wstring shownPath;
    ASSERT_TRUE(io::windowsPathOf(file.string(), &shownPath));
    EXPECT_EQ(prefs.saveError(), L"The preference file could not be read, so it was not replaced. Could not Open File "
                                 L"for Reading: " + shownPath +
                                 L"; Could not open file; WinError: The file is in use by another process.");
    EXPECT_EQ(fileText(file), text);
    EXPECT_FALSE(fs::exists(versionFolder() / "Mir Vel Prefs.unread"));
    EXPECT_EQ(prefs.pref(L"Town", QorVariable()).stringValue(), L"Bern") << "held in memory";

    // Read again by the next save: the file's entries, its debug setting included, are kept.
    io::clearFileStreamFailures();
    prefs.setStringPref(L"Size", L"12");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(fileText(file), "\xEF\xBB\xBF" "Colour=\"red\"\r\nDebugMode=\"On\"\r\nSize=\"12\"");
    EXPECT_NE(debugMode(), DebugModeOff);
    EXPECT_EQ(prefs.pref(L"Town", QorVariable()).stringValue(), L"Bern") << "still held in memory";
    prefs.setStringPref(L"Town", L"Zug");
    ASSERT_TRUE(prefs.save());
    EXPECT_NE(fileText(file).find("Town=\"Zug\""), std::string::npos) << "set anew, it is written";

    // Another program rewrote the file meanwhile, within the minute no look is made in: its entries
    // are kept with this save's change.
    writeFile(file, "Colour=\"blue\"\r\nLake=\"Aare\"\r\n", 0);
    prefs.setStringPref(L"Size", L"14");
    ASSERT_TRUE(prefs.save());
    PluginPrefsEx again;
    again.load(true);
    EXPECT_EQ(entriesOf(again.systemPrefs()), entriesOf(prefs.systemPrefs()));
    EXPECT_EQ(again.pref(L"Lake", QorVariable()).stringValue(), L"Aare");
    EXPECT_EQ(again.pref(L"Colour", QorVariable()).stringValue(), L"blue");
    EXPECT_EQ(again.pref(L"Size", QorVariable()).stringValue(), L"14");
    EXPECT_FALSE(again.prefExists(L"Town")) << "gone from the file the other program wrote";
}

// A replacement with the same size and modification time (a copy that keeps the time, a restore) is
// another file: the save reads it before replacing it.
TEST_F(PreferencesTest, SaveReadsAFileReplacedWithItsSizeAndTimeKept) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    PluginPrefsEx prefs;
    prefs.setStringPref(L"Colour", L"red");
    ASSERT_TRUE(prefs.save());
    const fs::file_time_type written = fs::last_write_time(file);
    const fs::path copy = versionFolder() / "copy";
    std::ofstream(copy, std::ios::binary) << "\xEF\xBB\xBF" "Peak=\"Eiger\"";
    ASSERT_EQ(fs::file_size(copy), fs::file_size(file));
    fs::last_write_time(copy, written);
    fs::rename(copy, file);

    prefs.setStringPref(L"Size", L"12");
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(fileText(file), "\xEF\xBB\xBF" "Peak=\"Eiger\"\r\nSize=\"12\"");
}

// A save that cannot have the file's lock leaves the file alone and says why; the value holds in
// memory.
TEST_F(PreferencesTest, SaveWithoutTheFileLockIsRefusedWithTheReason) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    writeFile(file, "Colour=\"red\"\r\n", -100);
    PluginPrefsEx prefs;
    ASSERT_TRUE(prefs.load(false));
    io::injectFileFault({"FileLock", L"The lock is held elsewhere.", 1, false});
    prefs.setStringPref(L"Colour", L"blue");
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(prefs.saveError(),
              L"The preference file's lock could not be had, so the file was not replaced. The lock is held elsewhere.");
    EXPECT_EQ(fileText(file), "Colour=\"red\"\r\n");
    EXPECT_EQ(prefs.pref(L"Colour", QorVariable()).stringValue(), L"blue");
    prefs.setStringPref(L"Colour", L"blue");
    ASSERT_TRUE(prefs.save()) << "set again, it is written";
    EXPECT_EQ(fileText(file), "\xEF\xBB\xBF" "Colour=\"blue\"");
}

// The preference file is readable by the user alone from the moment it exists, whatever an older
// file allowed; when that cannot be had, the save fails and the file stays as it was.
TEST_F(PreferencesTest, FileIsPrivateFromItsFirstMomentOrNotWritten) {
    const fs::path file = versionFolder() / "Mir Vel Prefs";
    for (const bool olderFile : {false, true}) {
        fs::remove_all(versionFolder());
        fs::create_directories(versionFolder());
        if (olderFile) {
            writeFile(file, "Colour=\"red\"\r\n", -100);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
        }
        PluginPrefsEx prefs;
        prefs.load(false);
        prefs.setStringPref(L"Town", L"Bern");
        io::injectFileFault({"File.SetOwnerOnlyAccess", L"Access is denied.", 1, false});
        EXPECT_FALSE(prefs.save()) << olderFile;
        EXPECT_EQ(prefs.saveError(), L"The preference file could not be written. Could not open File for Writing: "
                                     L"Access is denied.") << olderFile;
        EXPECT_EQ(fs::exists(file), olderFile);
        if (olderFile) {
            EXPECT_EQ(fileText(file), "Colour=\"red\"\r\n");
        }

        prefs.setStringPref(L"Town", L"Bern");
        ASSERT_TRUE(prefs.save()) << olderFile;
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << olderFile;
    }
}

// A key file that cannot be used is named for what is wrong with it, with what to do.
TEST_F(PreferencesTest, EachKeyFileProblemHasItsOwnMessage) {
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& key) { fs::create_directories(key); },
         L"The password key file is a folder; remove it so that a key can be made: "},
        {"readable by others",
         [ownerOnly](const fs::path& key) {
             std::ofstream(key, std::ios::binary) << std::string(32, 'k');
             fs::permissions(key, ownerOnly | fs::perms::group_read);
         },
         L"The password key file can be read by other users; it is not used. Make it readable by you alone, or "
         L"remove it so that a new key can be made (passwords stored with the old one must then be set again): "},
        {"too short",
         [ownerOnly](const fs::path& key) {
             std::ofstream(key, std::ios::binary) << "short";
             fs::permissions(key, ownerOnly);
         },
         L"The password key file is damaged (it does not hold a key of 32 bytes); remove it so that a new key can be "
         L"made (passwords stored with the old one must then be set again): "},
        {"a link", [](const fs::path& key) { fs::create_symlink("elsewhere", key); },
         L"The password key file is a link, which is not followed; put the key file itself there or remove the link "
         L"so that a key can be made: "},
    };
    for (const Case& c : cases) {
        fs::remove_all(versionFolder());
        fs::create_directories(versionFolder());
        const fs::path key = versionFolder() / "Mir Vel Key";
        c.make(key);
        PluginPrefsEx prefs;
        const ucstring error = prefs.setPasswordPref(L"MailPassword", L"secret");
        EXPECT_EQ(error.substr(0, std::wcslen(c.message)), c.message) << c.what << ": " << ucstringToUTF8String(error);
        EXPECT_NE(error.find(L"Mir Vel Key"), ucstring::npos) << c.what;
        EXPECT_FALSE(prefs.prefExists(L"MailPassword")) << c.what;
    }
}

}  // namespace
