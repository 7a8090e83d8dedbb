// What the message and input dialogs write to the debug log: a password typed into the input
// dialog never reaches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/FormsObjects.h"
#include "forms/ScriptedUser.h"
#include "win/Desktop.h"
#include "core/HostFixture.h"
#include "core/Qor_Debug.h"
#include "dialogs/DW_MessageDialog.h"
#include "io/KnownFolders.h"
#include "support/UserSandbox.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder under the sandbox home, numbered by counter_, and the Desktop
// special folder points inside it, so logText reads only this test's logs.
class DialogDebugLogTest : public HostFixture {
protected:
    void SetUp() override {
        win::resetDesktop();
        root_ = mirvel_test::sandboxHome() / ("dialog-log-" + std::to_string(++counter_));
        fs::create_directories(root_ / "Desktop");
        io::setSpecialFolder(io::DesktopFolder::Desktop, (root_ / "Desktop").string());
        // The log folder name is cleared on both ends so none is carried from one test to the
        // next.
        mutableDebugLogFolderName().clear();
        startHost(57, "Pro 19.0.1");
        // Debug mode is switched on only after the host has started.
        setDebugMode(DebugModeOn, L"Mir Vel", L"2.0.0", L"5.5.2.6");
    }
    void TearDown() override {
        // TearDown turns debug mode off and clears its caches before the host goes down.
        setDebugMode(DebugModeOff, L"", L"", L"");
        cleanupDebugVarsCache();
        mutableDebugLogFolderName().clear();
        HostFixture::TearDown();
        win::resetDesktop();
    }
    // Every log file's text, one after the other.
    std::string logText() const {
        std::string text;
        const fs::path folder = root_ / "Desktop" / "Mir Vel Debug Logs";
        // A missing log folder gives empty text, so the find checks fail instead of throwing.
        if (!fs::exists(folder)) return text;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            text += content.str();
        }
        return text;
    }

    fs::path root_;
    static inline int counter_ = 0;
};

void queue(forms::UserActionKind kind, const std::wstring& target, const std::wstring& text = {}) {
    forms::queueUserAction(forms::dialogAction(kind, target, text));
}

TEST_F(DialogDebugLogTest, PasswordIsCensoredInTheLog) {
    ucstring secret, name;
    // Typing the password and pressing enter makes the first dialog answer OKResult.
    queue(forms::UserActionKind::DialogType, std::to_wstring(DWInputEditID), L"hunter2");
    queue(forms::UserActionKind::DialogKey, {}, L"enter");
    EXPECT_EQ(inputDialog(L"Password?", &secret, true), OKResult);
    queue(forms::UserActionKind::DialogType, std::to_wstring(DWInputEditID), L"Ada");
    queue(forms::UserActionKind::DialogClick, std::to_wstring(CancelResult));
    EXPECT_EQ(inputDialog(L"Name?", &name), CancelResult);
    queue(forms::UserActionKind::DialogClick, std::to_wstring(OKResult));
    messageDialog(L"Saved.");

    const std::string log = logText();
    EXPECT_NE(log.find("Input Dialog: Password?; Result: [CENSORED]"), std::string::npos) << log;
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    EXPECT_NE(log.find("Input Dialog: Name?; Result: Ada"), std::string::npos);
    EXPECT_NE(log.find("Message Dialog: Saved."), std::string::npos);
}

// The second control is refused, as the existing note says, so the input dialog logs its failure
// together with the value.
TEST_F(DialogDebugLogTest, RefusedPasswordFieldIsLoggedByItsLengthOnly) {
    struct Case {
        bool password;
        const char* logged;
    };
    // The password case must run first: the log builds up across both cases, and the second case
    // writes the plain text into it.
    for (const Case c : {Case{true, "Could not create Edit Control: 95; [7 characters]; WinError: no room"},
                         Case{false, "Could not create Edit Control: 95; hunter2; WinError: no room"}}) {
        ucstring value = L"hunter2";
        forms::failCreation(forms::FormsObjectKind::Control, 2, L"no room");  // the label comes first
        queue(forms::UserActionKind::DialogClick, std::to_wstring(OKResult));
        inputDialog(L"Password?", &value, c.password);
        const std::string log = logText();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        if (c.password) {
            EXPECT_EQ(log.find("hunter2"), std::string::npos) << log;
        }
    }
}

}  // namespace
