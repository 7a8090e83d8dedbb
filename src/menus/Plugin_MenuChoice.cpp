/*
 * Turns a closed menu into its outcome. processMenuSelection resolves the clicked entry to a node,
 * by the shown entry or else by its path. It takes the value, database and script from the place
 * the entry was shown in, or from the node itself. It then either queues the script in the
 * "FMPScripts" queue or stores the path and value in the last-choice entries.
 * processMenuNothingSelected queues the menu's fail script under the menu's name plus "_Fail".
 * Both answer the selection text, or an error text with failed set, and both expect the caller to
 * hold the plug-in configuration lock.
 */
#include "menus/Plugin_MenuChoice.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_ScriptList.h"
#include "core/Plugin_Scripts.h"
#include "core/Qor_Debug.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuDisplay.h"
#include "values/QorVariable.h"

namespace {

// A failure carries the error text in place of the selection text, so the caller can tell the two
// apart only by the flag.
MenuShowAnswer failure(const ucstring& text) { return {text, true}; }

// The texts of one kind of script event (an entry's script, or a menu's fail script).
struct ScriptEventTexts {
    // missing, listLookupFailure and addFailure are prefixed to the error of their step; listNull
    // is answered on its own, and removeFailure only reaches the debug log.
    const wchar_t* missing;
    const wchar_t* listLookupFailure;
    const wchar_t* listNull;
    const wchar_t* removeFailure;
    const wchar_t* addFailure;
};

const ScriptEventTexts kItemScriptTexts = {
    L"The database and/or script for the selected item does not exist: ",
    L"Could not get FMPScrips Config Var: ",
    L"FMPScripts Config Var is NULL.",
    L"Error removing old event (may not actually have been there): ",
    L"There was an error running the script for the selected item: ",
};

const ScriptEventTexts kFailScriptTexts = {
    L"The fail database and/or fail script for the menu does not exist: ",
    L"Could not get FMPScrips Config Var(2): ",
    L"FMPScripts Config Var is NULL(2).",
    L"Error removing old fail event (may not actually have been there): ",
    L"There was an error running the fail script for the menu: ",
};

// Checks the script, replaces any queued event of that name from the same entry (`entryPlace`, empty
// for none) and queues the new one; an error text, empty on success.
ucstring queueScriptEvent(const ucstring& eventName, const ucstring& entryPlace, const ucstring& database,
                          const ucstring& script, const ucstring& parameter, const ScriptEventTexts& texts) {
    // An empty answer from checkFMPScriptExists means the database and script were found; any
    // other text names what is missing.
    const ucstring missing = checkFMPScriptExists(database, script);
    if (!missing.empty()) return texts.missing + missing;
    ucstring error;
    FMPScriptList* scripts = menuScriptList(texts.listLookupFailure, texts.listNull, &error);
    if (scripts == nullptr) return error;
    // A failed removal is only logged, because the old event may never have been queued; the new
    // event is added either way.
    const ucstring removeError = scripts->removeEntryEvent(eventName, entryPlace);
    if (!removeError.empty()) MV_DEBUG(texts.removeFailure + removeError);
    const ucstring addError = scripts->addEntryEvent(eventName, entryPlace, database, script, parameter,
                                                     kMenuScriptPriority, kMenuScriptControl);
    if (!addError.empty()) return texts.addFailure + addError;
    return {};
}

// A lookup failure is logged and the write skipped, so the choice still succeeds without the
// last-choice entry being updated.
void setLastChoiceEntry(const wchar_t* name, const ucstring& value) {
    QorVariable* entry = nullptr;
    const ucstring error = getMutablePluginConfigVar(name, &entry);
    if (!error.empty()) {
        MV_DEBUG(ucstring(L"Could not get ") + name + L" Config Var: " + error);
        return;
    }
    entry->setStringValue(value);
}

}  // namespace

ucstring menuSelectionText(const ucstring& menuName, const ucstring& path, const ucstring& itemName,
                           const ucstring& value) {
    return PluginMenus::encodeSlash(menuName) + L" shown. Selection:\r" + path + L"\r" +
           PluginMenus::encodeSlash(itemName) + L"\r" + value;
}

ucstring menuNothingSelectedText(const ucstring& menuName) {
    return PluginMenus::encodeSlash(menuName) + L" shown. Selection:\rNothing\rNothing\rNothing";
}

MenuShowAnswer processMenuSelection(PluginMenus& store, PluginMenuIterator menu, const PluginPrefs& prefs) {
    const ucstring path = store.selectedMenuItemPath();
    MV_DEBUG(L"An item was selected: " + path);
    // The node behind the entry clicked; a choice made without an entry of the build is looked up by path.
    const PluginMenus::ShownEntry* shown = store.shownEntry(store.selectedEntry());
    // Without a shown entry the iterator starts on null and is replaced by the path lookup below;
    // a path that is not found ends the choice.
    PluginMenuIterator item(shown != nullptr ? shown->node : nullptr);
    if (shown == nullptr) {
        bool found = false;
        ucstring findError;
        item = store.findMenuItem(path, &found, &findError);
        if (!found) return failure(L"The selected menu item could not be found: " + findError);
    }

    // An entry inside an inserted menu hands on the values of the place it was clicked in.
    const PluginMenus::ShownValues* place = shown != nullptr ? store.shownValues(*shown) : nullptr;
    // An empty value falls back to the entry's name while the AutoSetValue preference is on, which
    // is its default when unset.
    ucstring value = place != nullptr ? place->value : item->userValue();
    if (value.empty() && prefs.booleanPref(L"AutoSetValue", true)) value = item->userName();

    ucstring database = place != nullptr ? place->database : item->database();
    const ucstring& script = place != nullptr ? place->script : item->script();
    // A script without a database runs in the front database; if there is none, the choice fails
    // before anything is queued.
    if (database.empty() && !script.empty()) {
        database = frontDB();
        if (database.empty()) return failure(L"Could not get current database for script call.");
    }
    // The event is named by the path and tied to the entry's place, so choosing the same entry
    // again replaces its still-pending event. With no script, the path and value go to the
    // last-choice entries instead.
    if (!database.empty() && !script.empty()) {
        const ucstring entryPlace = shown != nullptr ? store.shownEntryPlace(*shown) : ucstring();
        const ucstring error = queueScriptEvent(path, entryPlace, database, script, value, kItemScriptTexts);
        if (!error.empty()) return failure(error);
    } else {
        setLastChoiceEntry(L"FMPScriptLastUserName", path);
        setLastChoiceEntry(L"FMPScriptLastUserData", value);
    }
    return {menuSelectionText(menu->userName(), path, item->userName(), value), false};
}

MenuShowAnswer processMenuNothingSelected(PluginMenuIterator menu) {
    MV_DEBUG("An item was not selected.");
    // An empty fail database falls back to the menu's own database.
    ucstring database = menu->failDatabase().empty() ? menu->database() : menu->failDatabase();
    const ucstring& script = menu->failScript();
    if (database.empty() && !script.empty()) {
        database = frontDB();
        if (database.empty()) return failure(L"Could not get current databas for fail script call.");
    }
    // Without a fail script nothing is queued and only the text is answered; the event has no
    // entry place and an empty parameter.
    if (!database.empty() && !script.empty()) {
        const ucstring error =
            queueScriptEvent(menu->userName() + L"_Fail", ucstring(), database, script, L"", kFailScriptTexts);
        if (!error.empty()) return failure(error);
    }
    return {menuNothingSelectedText(menu->userName()), false};
}
