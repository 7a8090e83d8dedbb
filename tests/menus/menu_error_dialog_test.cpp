// Menu errors in a message dialog: the dialog's modal loop never runs while the menu code holds the
// plug-in configuration lock.
#include <thread>

#include "MenuShowFixture.h"
#include "core/Plugin_Config.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuDisplay.h"

namespace {

// Adds nothing to the fixture. It groups these tests under one suite name.
class MenuErrorDialogTest : public MenuShowFixture {};

TEST_F(MenuErrorDialogTest, ErrorDialogsWaitUntilTheLockIsLetGo) {
    std::vector<std::wstring> shown;
    bool lockFreeWhileOpen = true;
    // Stands in for the person. It records the message in control 101, then clicks button 1 to
    // close the dialog.
    forms::setDialogPersonPrompt([&](const forms::DialogSnapshot& dialog) {
        shown.push_back(dialog.control(101)->text);
        // The lock is tried from another thread with no wait, and let go at once if taken. Any
        // failure to take it while a dialog is open clears lockFreeWhileOpen.
        std::thread([&] {
            const bool taken = lockPluginConfigLock(0).empty();
            if (taken) unlockPluginConfigLock();
            lockFreeWhileOpen = lockFreeWhileOpen && taken;
        }).join();
        return std::optional<forms::UserAction>(forms::dialogAction(forms::UserActionKind::DialogClick, L"1"));
    });
    {
        // Dialogs asked for while this scope lives are held back. The lock is taken inside it.
        MenuErrorDialogsDeferred outer;
        MenuConfigLockHold lock(1000);
        ASSERT_TRUE(lock.held());
        showMenuErrorDialog(L"first");
        {
            // Leaving a nested scope does not show its dialog while the outer scope still holds
            // dialogs back.
            MenuErrorDialogsDeferred inner;
            showMenuErrorDialog(L"second");
        }
        EXPECT_TRUE(shown.empty()) << "held back while the lock is held";
        // The lock is let go before the outer scope releases, so the held dialogs run with the
        // lock free, in the order they were asked for.
        lock.release();
        outer.release();
        EXPECT_EQ(shown, (std::vector<std::wstring>{L"first", L"second"}));
    }
    EXPECT_TRUE(lockFreeWhileOpen);
    showMenuErrorDialog(L"third");
    EXPECT_EQ(shown.back(), L"third") << "outside a scope the dialog opens at once";
}

// A failing choice with popup errors on shows its error in an OK dialog, 400 wide.
TEST_F(MenuErrorDialogTest, ChoiceErrorAppearsInADialog) {
    // With popup errors on, a failing choice reports through a dialog as well as the answer.
    store().setPopupMenuErrors(true);
    define(L"<menu name='E'><menuitem name='I' db='Sales' script='Nope'/></menu>");
    const ucstring answer =
        show(L"E", {click(L"E/I"), forms::dialogAction(forms::UserActionKind::DialogKey, {}, L"enter")});
    const auto dialog = forms::lastShownDialog();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->control(101)->text, answer);
    // Control 1 is the dialog's default OK button, and the empty queues show the Enter key was
    // used up.
    EXPECT_TRUE(dialog->control(1)->isDefault);
    EXPECT_TRUE(forms::pendingUserActions().empty());
    EXPECT_TRUE(forms::userMisses().empty());
}

}  // namespace
