/*
 * Holds the plug-in configuration lock for menu code and looks up the "PluginPrefs" and
 * "FMPScripts" store entries that menu code reads. Of these functions only readMenuConfigText
 * takes the lock itself; the two lookups expect the caller to hold it already.
 */
#include "menus/Plugin_MenuConfigLock.h"

#include "core/Plugin_Prefs.h"
#include "core/Plugin_ScriptList.h"
#include "menus/Plugin_MenuDisplay.h"
#include "values/QorVariable.h"

MenuConfigLockHold::MenuConfigLockHold(std::int32_t waitMsec) : error_(lockPluginConfigLock(waitMsec)) {
    // The lock counts as held only when lockPluginConfigLock answers an empty error text.
    held_ = error_.empty();
}

void MenuConfigLockHold::release() {
    // Clearing the flag first means an explicit release followed by the destructor unlocks only
    // once.
    if (!held_) return;
    held_ = false;
    unlockPluginConfigLock();
}

PluginPrefs* menuPluginPrefs(const wchar_t* lookupFailure, const wchar_t* nullFailure, ucstring* error) {
    const QorVariable* prefsVar = nullptr;
    const ucstring lookupError = getPluginConfigVar(L"PluginPrefs", &prefsVar);
    if (!lookupError.empty()) {
        *error = lookupFailure + lookupError;
        return nullptr;
    }
    PluginPrefs* prefs = pluginPrefsFromConfigVar(*prefsVar);
    if (prefs == nullptr) *error = nullFailure;
    return prefs;
}

FMPScriptList* menuScriptList(const wchar_t* lookupFailure, const wchar_t* nullFailure, ucstring* error) {
    QorVariable* scriptsVar = nullptr;
    const ucstring lookupError = getMutablePluginConfigVar(L"FMPScripts", &scriptsVar);
    if (!lookupError.empty()) {
        *error = lookupFailure + lookupError;
        return nullptr;
    }
    FMPScriptList* scripts = fmpScriptListFromConfigVar(*scriptsVar);
    if (scripts == nullptr) *error = nullFailure;
    return scripts;
}

ucstring readMenuConfigText(const wchar_t* entryName, ucstring* outText) {
    MenuConfigLockHold lock(kMenuLockWaitMsec);
    if (!lock.held()) return L"Could not get Plugin Config Lock: " + lock.error();
    const QorVariable* entry = nullptr;
    const ucstring error = getPluginConfigVar(entryName, &entry);
    if (!error.empty()) return ucstring(L"Could not get ") + entryName + L" Config Var: " + error;
    *outText = entry->variableAsString(StringLineEndingTypeCR);
    return ucstring();
}
