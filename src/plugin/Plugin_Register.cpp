// Registration of every subsystem's functions and steps with the host: the file and folder rows first,
// then the menu rows and the core's own, stopping at the first host error.
#include <vector>

#include "core/Plugin_BuiltinFunctions.h"
#include "core/Plugin_Config.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_RegistrationRows.h"
#include "core/Qor_Debug.h"
#include "filefuncs/Plugin_FileMain.h"
#include "menus/Plugin_MenuFunctions.h"
#include "values/QorVariable.h"

namespace {

// The wait, in milliseconds, passed to lockPluginConfigLock. If the lock is not had in time, the
// context never looks up the preferences, so both register functions return
// kPluginRegisteredNothing.
constexpr int32_t kLockWaitMsec = 10000;

// Function tables in registration order (after the file and folder functions).
std::vector<std::span<const PluginFunctionRow>> functionTables() { return {menuFunctionRows(), coreFunctionRows()}; }

// Step tables in registration order (after the file and folder steps).
std::vector<std::span<const PluginScriptStepRow>> scriptStepTables() {
    // The unregister functions walk these same tables. A row added to a table is therefore both
    // registered and removed, in the same order.
    return {menuScriptStepRows(), coreScriptStepRows()};
}

// Only a leading prefix is removed, and a name without it comes back unchanged. The result is used
// only for log text.
std::string withoutPrefix(const std::string& name, const std::string& prefix) {
    return name.starts_with(prefix) ? name.substr(prefix.size()) : name;
}

// Removes every space, but not tabs or other white space.
std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Holds the plug-in configuration lock and finds the preference object; failures are only logged,
// with the caller's wording of the preference look-up failure.
class RegistrationContext {
public:
    // Locks first and looks up the preference only under the lock. Any failure leaves prefs_ null,
    // which callers treat as "register nothing".
    explicit RegistrationContext(const wchar_t* prefsLookupFailure) {
        const ucstring lockError = lockPluginConfigLock(kLockWaitMsec);
        if (!lockError.empty()) {
            MV_DEBUG(L"Could not get Plugin Config Lock: " + lockError);
            return;
        }
        // Set before the look-up, so the destructor still unlocks when the look-up or conversion
        // fails.
        locked_ = true;
        const QorVariable* prefsVar = nullptr;
        const ucstring prefsError = getPluginConfigVar(L"PluginPrefs", &prefsVar);
        if (!prefsError.empty()) {
            MV_DEBUG(prefsLookupFailure + prefsError);
            return;
        }
        prefs_ = pluginPrefsFromConfigVar(*prefsVar);
        // The conversion may give null even when the look-up succeeded, and callers check for
        // that.
        if (prefs_ == nullptr) MV_DEBUG(L"PluginPrefs Config Var is NULL.");
    }
    // Unlocks only a lock this object acquired.
    ~RegistrationContext() {
        if (locked_) unlockPluginConfigLock();
    }
    // Not copyable, so the lock is released exactly once.
    RegistrationContext(const RegistrationContext&) = delete;
    RegistrationContext& operator=(const RegistrationContext&) = delete;

    PluginPrefs* prefs() const { return prefs_; }

private:
    bool locked_ = false;
    PluginPrefs* prefs_ = nullptr;
};

}  // namespace

// The configuration lock is held for the whole registration. Answers 0, kPluginRegisteredNothing,
// or the first nonzero host error code.
int16_t pluginRegisterFunctions() {
    const RegistrationContext context(L"Could not get Plugin Prefs Config Var: ");
    if (context.prefs() == nullptr) return kPluginRegisteredNothing;

    // The same flag goes to the file rows and to every table row, so all functions get help or
    // none do.
    const bool addHelp = context.prefs()->booleanPref(L"AddHelp", true);
    if (addHelp) MV_DEBUG("Adding Help to Functions.");
    MV_DEBUG("Adding File Functions");
    fileChooseFunctions(0xFFFFFFFF);
    fileRegisterFunctions(addHelp, true);  // its result is ignored

    MV_DEBUG("Adding Plugin Functions");
    for (const auto& table : functionTables()) {
        for (const auto& row : table) {
            MV_DEBUG("Adding " + withoutPrefix(row.name, "MirVel_") + (row.constant ? " Constant" : " Function"));
            const fmx::errcode result = pluginRegisterFunctionRow(row, addHelp);
            // Rows registered before a failing row stay registered.
            if (result != 0) return result;
        }
    }
    return 0;
}

// Unlike registration, this takes no configuration lock.
void pluginUnregisterFunctions() {
    MV_DEBUG("Removing File Functions");
    fileUnregisterFunctions();
    MV_DEBUG("Removing Plugin Functions");
    // Built once and reused for every row's removal.
    const fmx::QuadChar pluginID(kPluginID);
    for (const auto& table : functionTables()) {
        for (const auto& row : table) fmx::ExprEnv::UnRegisterExternalFunction(pluginID, row.id);
    }
}

// Unregisters everything first, so re-registering applies the new help setting to every row. The
// registration result is dropped.
void pluginReregisterFunctionsForAddHelp() {
    MV_DEBUG("User changed the 'Add Help' setting; unregistering and reregistering functions");
    pluginUnregisterFunctions();
    pluginRegisterFunctions();
}

// Same sequence as pluginRegisterFunctions: the lock and preferences, then the file steps, then
// the table rows.
int16_t pluginRegisterScriptSteps() {
    const RegistrationContext context(L"Could not get PluginPrefs Config Var: ");
    if (context.prefs() == nullptr) return kPluginRegisteredNothing;

    MV_DEBUG("Adding File Script Steps");
    fileChooseScriptSteps(0xFFFFFFFF);
    fileRegisterScriptSteps();  // its result is ignored
    MV_DEBUG("Adding Plugin ScriptSteps");
    for (const auto& table : scriptStepTables()) {
        for (const auto& row : table) {
            MV_DEBUG("Adding " + withoutBlanks(withoutPrefix(row.name, "MirVel ")) + " Script Step");
            const fmx::errcode result = pluginRegisterScriptStepRow(row);
            // The first failing row ends registration, and the earlier steps stay registered.
            if (result != 0) return result;
        }
    }
    return 0;
}

// Removes the file steps first, then each table row, with no configuration lock taken.
void pluginUnregisterScriptSteps() {
    MV_DEBUG("Removing Plugin Script Steps");
    fileUnregisterScriptSteps();
    for (const auto& table : scriptStepTables()) {
        for (const auto& row : table) pluginUnregisterScriptStepRow(row);
    }
}
