// The scripted user: the queue of actions that the user takes in front of the next modal menu,
// dialog or chooser, what happens when none is queued, and the record of what was last shown.
//
// When a modal opens it takes the next queued action if that action is meant for its kind of modal.
// Otherwise it asks the person, when one is at hand (fmhost on a terminal sets a prompt); with no
// person it closes as cancelled and the miss is reported. An action meant for another kind of modal
// stays queued for that modal. Nothing here ever waits for input on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/WinTypes.h"

namespace forms {

struct MenuSnapshot;
struct DialogSnapshot;

enum class ModalKind { Menu, Dialog, Chooser };

enum class UserActionKind {
    MenuClick,       // target: the entry's name (the path the plug-in gave it); number: which entry of
                     // that name, counted from 1 in display order (0 for the first)
    MenuClickEntry,  // number: the entry's place in the menu, counted from 1 in display order
    MenuOutside,
    MenuRun,         // text: host code run while the menu stays open (see setMenuHostCodeRunner);
                     // number: where it comes from (a script's line number)
    DialogClick,     // target: control id
    DialogType,      // target: control id; text
    DialogSelect,    // target: control id; text: the entry numbers ("2", "-1", "1,4,7")
    DialogCheck,     // target: control id
    DialogDoubleClick,  // target: control id; number
    DialogKey,       // text: "enter" or "escape"
    DialogClose,
    DialogRun,       // text: host code run while the dialog stays open (see setMenuHostCodeRunner);
                     // number: where it comes from
    Choose,          // paths
    ChooseCancel,
};

struct MVDESKTOP_API UserAction {
    UserActionKind kind = UserActionKind::MenuOutside;
    std::wstring target;
    std::wstring text;
    int number = 0;
    std::vector<std::wstring> paths;

    ModalKind modal() const;
    // As written in an fmhost script: "menu Colors/Red", "menu-outside", ...
    std::wstring describe() const;
};

MVDESKTOP_API UserAction menuClickAction(const std::wstring& entryName, int occurrence = 0);
MVDESKTOP_API UserAction menuOutsideAction();
MVDESKTOP_API UserAction menuRunAction(const std::wstring& hostCode, int origin = 0);
MVDESKTOP_API UserAction dialogRunAction(const std::wstring& hostCode, int origin = 0);
MVDESKTOP_API UserAction dialogAction(UserActionKind kind, const std::wstring& target = {},
                                      const std::wstring& text = {}, int number = 0);
MVDESKTOP_API UserAction chooseAction(std::vector<std::wstring> paths);
MVDESKTOP_API UserAction chooseCancelAction();

MVDESKTOP_API void queueUserAction(const UserAction& action);
MVDESKTOP_API std::vector<UserAction> pendingUserActions();
MVDESKTOP_API void clearUserActions();

// The person in front of an open menu, asked when no menu action is queued; answers an action, or
// nothing to leave the menu without choosing.
using MenuPersonPrompt = std::function<std::optional<UserAction>(const MenuSnapshot& menu)>;
MVDESKTOP_API void setMenuPersonPrompt(MenuPersonPrompt prompt);

// Runs host code for a MenuRun or DialogRun action, inside the open menu's or dialog's message
// loop; the menu or dialog then takes the next action. Without a runner the action is reported as a
// miss and the menu closes with nothing chosen, the dialog as cancelled.
using MenuHostCodeRunner = std::function<void(const std::wstring& hostCode, int origin)>;
MVDESKTOP_API void setMenuHostCodeRunner(MenuHostCodeRunner runner);
MVDESKTOP_API MenuHostCodeRunner menuHostCodeRunner();

// The next action for an open menu: a queued menu action, else the person's answer (shown the menu
// that `menu` makes), else nothing (and the miss is reported).
MVDESKTOP_API std::optional<UserAction> takeMenuUserAction(const std::function<MenuSnapshot()>& menu);

// The person in front of an open dialog, asked when no dialog action is queued; answers an action,
// or nothing to close the dialog by its close box.
using DialogPersonPrompt = std::function<std::optional<UserAction>(const DialogSnapshot& dialog)>;
MVDESKTOP_API void setDialogPersonPrompt(DialogPersonPrompt prompt);

// The next action for an open dialog: a queued dialog action, else the person's answer, else
// nothing (and the miss is reported).
MVDESKTOP_API std::optional<UserAction> takeDialogUserAction(const std::function<DialogSnapshot()>& dialog);

// The next action for an open chooser: a queued chooser action, else nothing (and the miss is
// reported; the chooser closes as cancelled).
MVDESKTOP_API std::optional<UserAction> takeChooserUserAction();

// Misses: a modal that found no action for it, an entry that could not be clicked. Each is kept in
// order and handed to the reporter when one is set.
using UserMissReporter = std::function<void(const std::wstring& miss)>;
MVDESKTOP_API void setUserMissReporter(UserMissReporter reporter);
MVDESKTOP_API void reportUserMiss(const std::wstring& miss);
MVDESKTOP_API std::vector<std::wstring> userMisses();

// The last menu or dialog shown, as an indented text tree; the menu also as a snapshot.
MVDESKTOP_API void recordShownModal(const std::wstring& textTree);
MVDESKTOP_API std::wstring lastShownModalText();
MVDESKTOP_API void recordShownMenu(MenuSnapshot menu);
// The snapshot recorded before the last one, taken out for the next menu shown to be written over,
// so that showing a big menu again reuses its room; empty when there is none.
MVDESKTOP_API MenuSnapshot takeSpareMenuSnapshot();
MVDESKTOP_API std::optional<MenuSnapshot> lastShownMenu();
// A dialog is recorded when it opens and again as it changes; an update counts only while that
// dialog is still the last modal recorded (a dialog opened from its handler takes over).
MVDESKTOP_API std::uint64_t recordShownDialog(DialogSnapshot dialog);
MVDESKTOP_API void updateShownDialog(std::uint64_t token, DialogSnapshot dialog);
MVDESKTOP_API std::optional<DialogSnapshot> lastShownDialog();
enum class ShownModalKind { Nothing, Menu, Dialog, Other };
MVDESKTOP_API ShownModalKind lastShownModalKind();
MVDESKTOP_API std::size_t shownMenuCount();

// Empties the queue, the misses and the record of what was shown; removes the prompt and reporter.
MVDESKTOP_API void resetScriptedUser();

}  // namespace forms
