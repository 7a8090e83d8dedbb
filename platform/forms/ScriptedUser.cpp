#include "forms/ScriptedUser.h"

#include <deque>
#include <mutex>

#include "forms/MenuSnapshot.h"

namespace forms {

namespace {

struct ScriptedUserState {
    std::deque<UserAction> queue;
    MenuPersonPrompt menuPerson;
    UserMissReporter missReporter;
    std::vector<std::wstring> misses;
    std::wstring lastShownText;  // when the last modal shown was not a menu
    std::optional<MenuSnapshot> lastMenu;
    bool lastWasMenu = false;
    std::size_t shownMenus = 0;
};

std::recursive_mutex stateLock;

ScriptedUserState& state() {
    static ScriptedUserState instance;
    return instance;
}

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
    case UserActionKind::MenuOutside: return ModalKind::Menu;
    case UserActionKind::DialogClick:
    case UserActionKind::DialogType:
    case UserActionKind::DialogSelect:
    case UserActionKind::DialogClose: return ModalKind::Dialog;
    case UserActionKind::Choose:
    case UserActionKind::ChooseCancel: return ModalKind::Chooser;
    }
    return ModalKind::Menu;
}

std::wstring UserAction::describe() const {
    switch (kind) {
    case UserActionKind::MenuClick: return L"menu " + target;
    case UserActionKind::MenuClickEntry: return L"menu entry " + std::to_wstring(number);
    case UserActionKind::MenuOutside: return L"menu-outside";
    case UserActionKind::DialogClick: return L"dialog click " + target;
    case UserActionKind::DialogType: return L"dialog type " + target + L" " + text;
    case UserActionKind::DialogSelect: return L"dialog select " + target + L" " + std::to_wstring(number);
    case UserActionKind::DialogClose: return L"dialog close";
    case UserActionKind::Choose: return L"choose" + joined(paths);
    case UserActionKind::ChooseCancel: return L"choose-cancel";
    }
    return {};
}

UserAction menuClickAction(const std::wstring& entryName) {
    UserAction action;
    action.kind = UserActionKind::MenuClick;
    action.target = entryName;
    return action;
}

UserAction menuOutsideAction() { return UserAction{}; }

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

std::optional<UserAction> takeChooserUserAction() {
    std::wstring waiting;
    {
        std::lock_guard<std::recursive_mutex> hold(stateLock);
        std::deque<UserAction>& queue = state().queue;
        if (!queue.empty() && queue.front().modal() == ModalKind::Chooser) {
            UserAction action = queue.front();
            queue.pop_front();
            return action;
        }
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
        person = state().menuPerson;
    }
    if (person) {
        if (std::optional<UserAction> answer = person(menu())) return answer;
        return menuOutsideAction();
    }
    reportUserMiss(waiting.empty() ? L"no user action queued for the menu: closed with nothing chosen"
                                   : L"the next user action (" + waiting +
                                         L") is not for a menu: menu closed with nothing chosen");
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
    state().lastWasMenu = false;
}

std::wstring lastShownModalText() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().lastWasMenu ? state().lastMenu->text() : state().lastShownText;
}

void recordShownMenu(MenuSnapshot menu) {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state().lastMenu = std::move(menu);
    state().lastWasMenu = true;
    ++state().shownMenus;
}

std::optional<MenuSnapshot> lastShownMenu() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().lastMenu;
}

std::size_t shownMenuCount() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    return state().shownMenus;
}

void resetScriptedUser() {
    std::lock_guard<std::recursive_mutex> hold(stateLock);
    state() = ScriptedUserState{};
}

}  // namespace forms
