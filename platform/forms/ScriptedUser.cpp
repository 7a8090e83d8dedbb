/*
 * Keeps the scripted user's process-wide state in one struct behind a recursive mutex: the action
 * queue, the person prompts, the host code runner, the misses and the record of the last shown
 * modal. An open modal calls its take function. That function pops the front of the queue only
 * when the front action is meant for that kind of modal; otherwise it asks the person prompt, if
 * one is set, or reports a miss. Prompts and reporters are copied under the lock and called after
 * it is released. resetScriptedUser replaces the whole struct with a fresh one.
 */
#include "forms/ScriptedUser.h"

#include <deque>
#include <mutex>

#include "forms/DialogSnapshot.h"
#include "forms/MenuSnapshot.h"

namespace forms {

namespace {

// lastKind chooses which of lastShownText, lastMenu and lastDialog lastShownModalText reads.
// dialogToken numbers each recorded dialog so that updates from an older dialog can be told apart.
struct ScriptedUserState {
    std::deque<UserAction> queue;
    MenuPersonPrompt menuPerson;
    MenuHostCodeRunner menuRunner;
    DialogPersonPrompt dialogPerson;
    UserMissReporter missReporter;
    std::vector<std::wstring> misses;
    std::wstring lastShownText;  // when the last modal shown was not a menu
    std::optional<MenuSnapshot> lastMenu;
    MenuSnapshot spareMenu;  // the menu recorded before lastMenu, kept for its room
    std::optional<DialogSnapshot> lastDialog;
    ShownModalKind lastKind = ShownModalKind::Nothing;
    std::uint64_t dialogToken = 0;
    std::size_t shownMenus = 0;
};

// Recursive, so a thread that already holds the mutex can lock it again without deadlock.
std::recursive_mutex stateLock;

ScriptedUserState& state() {
    static ScriptedUserState instance;
    return instance;
}

// A blank goes before each path, so describe() gives "choose a b", and just "choose" when there
// are no paths.
std::wstring joined(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const std::wstring& path : paths) text += L" " + path;
    return text;
}

}  // namespace

ModalKind UserAction::modal() const {
    switch (kind) {
    case UserActionKind::MenuClick:
    case UserActionKind::MenuClickEntry:
    case UserActionKind::MenuOutside:
    case UserActionKind::MenuRun: return ModalKind::Menu;
    case UserActionKind::DialogClick:
    case UserActionKind::DialogType:
    case UserActionKind::DialogSelect:
    case UserActionKind::DialogCheck:
    case UserActionKind::DialogDoubleClick:
    case UserActionKind::DialogKey:
    case UserActionKind::DialogClose:
    case UserActionKind::DialogRun: return ModalKind::Dialog;
    case UserActionKind::Choose:
    case UserActionKind::ChooseCancel: return ModalKind::Chooser;
    }
    // Reached only for a value outside the enumerators; such a value is treated as a menu action.
    return ModalKind::Menu;
}

std::wstring UserAction::describe() const {
    switch (kind) {
    // Occurrences 0 and 1 both mean the first, so only 2 and up are written:
    // menuClickAction(L"Colors/Red", 2) describes as "menu Colors/Red #2".
    case UserActionKind::MenuClick: return L"menu " + target + (number > 1 ? L" #" + std::to_wstring(number) : L"");
    case UserActionKind::MenuRun: return L"menu-run " + text;
    case UserActionKind::MenuClickEntry: return L"menu entry " + std::to_wstring(number);
    case UserActionKind::MenuOutside: return L"menu-outside";
    case UserActionKind::DialogClick: return L"dialog click " + target;
    case UserActionKind::DialogType: return L"dialog type " + target + L" " + text;
    case UserActionKind::DialogSelect: return L"dialog select " + target + L" " + text;
    case UserActionKind::DialogCheck: return L"dialog check " + target;
    case UserActionKind::DialogDoubleClick: return L"dialog double-click " + target + L" " + std::to_wstring(number);
    case UserActionKind::DialogKey: return L"dialog key " + text;
    case UserActionKind::DialogClose: return L"dialog close";
    case UserActionKind::DialogRun: return L"dialog run " + text;
    case UserActionKind::Choose: return L"choose" + joined(paths);
    case UserActionKind::ChooseCancel: return L"choose-cancel";
    }
    return {};
}

UserAction menuClickAction(const std::wstring& entryName, int occurrence) {
    UserAction action;
    action.kind = UserActionKind::MenuClick;
    action.target = entryName;
    action.number = occurrence;
    return action;
}

// A default UserAction already has kind MenuOutside and no other field set.
UserAction menuOutsideAction() { return UserAction{}; }

UserAction menuRunAction(const std::wstring& hostCode, int origin) {
    UserAction action;
    action.kind = UserActionKind::MenuRun;
    action.text = hostCode;
    action.number = origin;
    return action;
}

UserAction dialogRunAction(const std::wstring& hostCode, int origin) {
    // Built as a MenuRun and then given the DialogRun kind, so text and number are filled the same
    // way.
    UserAction action = menuRunAction(hostCode, origin);
    action.kind = UserActionKind::DialogRun;
    return action;
}

void setMenuHostCodeRunner(MenuHostCodeRunner runner) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().menuRunner = std::move(runner);
}

MenuHostCodeRunner menuHostCodeRunner() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().menuRunner;
}

UserAction dialogAction(UserActionKind kind, const std::wstring& target, const std::wstring& text, int number) {
    UserAction action;
    action.kind = kind;
    action.target = target;
    action.text = text;
    action.number = number;
    return action;
}

UserAction chooseAction(std::vector<std::wstring> paths) {
    UserAction action;
    action.kind = UserActionKind::Choose;
    action.paths = std::move(paths);
    return action;
}

UserAction chooseCancelAction() {
    UserAction action;
    action.kind = UserActionKind::ChooseCancel;
    return action;
}

// A chooser has no person prompt: when the front action is for another kind of modal, that action
// stays queued and the chooser only reports a miss.
std::optional<UserAction> takeChooserUserAction() {
    std::wstring waiting;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock);
        std::deque<UserAction>& queue = state().queue;
        // Only the front is looked at. With the queue [menu Red, choose a] and a chooser open, the
        // chooser action is not reached, and "menu Red" is named as the waiting action.
        if (!queue.empty() && queue.front().modal() == ModalKind::Chooser) {
            UserAction action = queue.front();
            queue.pop_front();
            return action;
        }
        // Only the description is kept, so the miss can be reported after the lock is released.
        if (!queue.empty()) waiting = queue.front().describe();
    }
    reportUserMiss(waiting.empty() ? L"no user action queued for the chooser: closed as cancelled"
                                   : L"the next user action (" + waiting + L") is not for a chooser: closed as cancelled");
    return std::nullopt;
}

void queueUserAction(const UserAction& action) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().queue.push_back(action);
}

std::vector<UserAction> pendingUserActions() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    // Returns a copy in queue order; actions queued later do not change it.
    return {state().queue.begin(), state().queue.end()};
}

void clearUserActions() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().queue.clear();
}

void setMenuPersonPrompt(MenuPersonPrompt prompt) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().menuPerson = std::move(prompt);
}

std::optional<UserAction> takeMenuUserAction(const std::function<MenuSnapshot()>& menu) {
    MenuPersonPrompt person;
    std::wstring waiting;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock);
        std::deque<UserAction>& queue = state().queue;
        if (!queue.empty() && queue.front().modal() == ModalKind::Menu) {
            UserAction action = queue.front();
            queue.pop_front();
            return action;
        }
        if (!queue.empty()) waiting = queue.front().describe();
        // The prompt is copied here and called after the lock is released, so the lock is not held
        // however long the prompt runs, and replacing the prompt does not affect this call.
        person = state().menuPerson;
    }
    if (person) {
        // menu() runs only when a person is asked, so the snapshot is built only then. A person's
        // empty answer becomes menu-outside, which is not reported as a miss.
        if (std::optional<UserAction> answer = person(menu())) return answer;
        return menuOutsideAction();
    }
    reportUserMiss(waiting.empty() ? L"no user action queued for the menu: closed with nothing chosen"
                                   : L"the next user action (" + waiting +
                                         L") is not for a menu: menu closed with nothing chosen");
    return std::nullopt;
}

void setDialogPersonPrompt(DialogPersonPrompt prompt) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().dialogPerson = std::move(prompt);
}

std::optional<UserAction> takeDialogUserAction(const std::function<DialogSnapshot()>& dialog) {
    DialogPersonPrompt person;
    std::wstring waiting;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock);
        std::deque<UserAction>& queue = state().queue;
        if (!queue.empty() && queue.front().modal() == ModalKind::Dialog) {
            UserAction action = queue.front();
            queue.pop_front();
            return action;
        }
        if (!queue.empty()) waiting = queue.front().describe();
        person = state().dialogPerson;
    }
    if (person) {
        if (std::optional<UserAction> answer = person(dialog())) return answer;
        // A person's empty answer closes the dialog through a DialogClose action and is not
        // reported as a miss.
        return dialogAction(UserActionKind::DialogClose);
    }
    reportUserMiss(waiting.empty() ? L"no user action queued for the dialog: closed as cancelled"
                                   : L"the next user action (" + waiting + L") is not for a dialog: closed as cancelled");
    return std::nullopt;
}

void setUserMissReporter(UserMissReporter reporter) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().missReporter = std::move(reporter);
}

void reportUserMiss(const std::wstring& miss) {
    UserMissReporter reporter;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock);
        // The miss is stored before the reporter runs, so userMisses already lists it while the
        // reporter is running.
        state().misses.push_back(miss);
        reporter = state().missReporter;
    }
    if (reporter) reporter(miss);
}

std::vector<std::wstring> userMisses() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().misses;
}

void recordShownModal(const std::wstring& textTree) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().lastShownText = textTree;
    state().lastKind = ShownModalKind::Other;
}

std::wstring lastShownModalText() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    switch (state().lastKind) {
    // lastKind becomes Menu or Dialog only in the same locked step that fills the matching
    // optional, and a reset clears both together, so the optional holds a value here.
    case ShownModalKind::Menu: return state().lastMenu->text();
    case ShownModalKind::Dialog: return state().lastDialog->text();
    default: return state().lastShownText;
    }
}

void recordShownMenu(MenuSnapshot menu) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    // The previous snapshot moves to spareMenu instead of being freed, so its storage can be
    // handed back for the next snapshot to overwrite. After menus A and then B are recorded,
    // lastMenu holds B and spareMenu holds A.
    if (state().lastMenu) state().spareMenu = std::move(*state().lastMenu);
    state().lastMenu = std::move(menu);
    state().lastKind = ShownModalKind::Menu;
    ++state().shownMenus;
}

MenuSnapshot takeSpareMenuSnapshot() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    // Moving out gives the caller the snapshot's storage instead of a copy.
    return std::move(state().spareMenu);
}

std::optional<MenuSnapshot> lastShownMenu() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().lastMenu;
}

std::uint64_t recordShownDialog(DialogSnapshot dialog) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().lastDialog = std::move(dialog);
    state().lastKind = ShownModalKind::Dialog;
    // Tokens start at 1 and go up by one with each recorded dialog; a reset sets the counter back
    // to 0.
    return ++state().dialogToken;
}

void updateShownDialog(std::uint64_t token, DialogSnapshot dialog) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    // The update is dropped when another dialog has been recorded since (the token moved on) or a
    // menu or other modal has been recorded since (lastKind changed), so it cannot overwrite the
    // newer record.
    if (state().lastKind != ShownModalKind::Dialog || state().dialogToken != token) return;
    state().lastDialog = std::move(dialog);
}

std::optional<DialogSnapshot> lastShownDialog() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().lastDialog;
}

ShownModalKind lastShownModalKind() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().lastKind;
}

std::size_t shownMenuCount() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().shownMenus;
}

void resetScriptedUser() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    // Assigning a fresh struct clears every field at once, including the runner, the token and the
    // count of shown menus.
    state() = ScriptedUserState{};
}

}  // namespace forms
