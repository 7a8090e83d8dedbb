// The message list that the menu readers fill.
#include "menus/Plugin_MenuMessages.h"

#include "core/Qor_Debug.h"
#include "menus/Plugin_Menus.h"

// The debug log gets every failure; the list gets it only when the caller passed one, so a null
// list is not an error here.
void reportMenuFailure(ucstringlist* messages, const ucstring& message) {
    MV_DEBUG(message);
    if (messages != nullptr) messages->push_back(message);
}

// A false answer lets a caller stop before reading anything, and only that case writes the debug
// line.
bool menuOutputGiven(const ucstringlist* messages) {
    if (messages != nullptr) return true;
    MV_DEBUG(std::string("Output is NULL."));
    return false;
}

ucstring persistentMenusNotKeptText(const ucstring& reason) {
    return L"The persistent menus could not be kept for the next start: " + reason;
}

// The "ERROR: " prefix marks the line as a failure; persistentMenusNotKeptText gives the same
// words without it.
ucstring persistentMenusNotKept(const ucstring& reason) { return L"ERROR: " + persistentMenusNotKeptText(reason); }

// An empty answer from savePersistentMenus means the rewrite worked and nothing is added; with no
// list, a failure is dropped.
void keepPersistentMenus(PluginMenus& menus, ucstringlist* messages) {
    const ucstring failure = menus.savePersistentMenus();
    if (!failure.empty() && messages != nullptr) messages->push_back(persistentMenusNotKept(failure));
}
