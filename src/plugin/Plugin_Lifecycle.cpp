// Start-up, shutdown and the preferences message: the plug-in's top, where every subsystem is
// assembled (registration, the mouse hook, the configuration dialog).
#include "core/Plugin_Main.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_Extensions.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_Thread.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Debug.h"
#include "config/Plugin_CfgDlg.h"
#include "menus/Plugin_Menus.h"
#include "menus/Plugin_MouseHook.h"
#include "text/StrCat.h"

int16_t pluginInit(int16_t fmAPIVersion, uint8_t fmProduct, const ucstring& fmVersionStr) {
    startupPluginThread(fmAPIVersion, fmProduct, fmVersionStr);
    loadFMXAPIExtensions();
    int16_t result = pluginRegisterFunctions();
    if (result == 0 && envIsFM_16_0_Plus()) result = pluginRegisterScriptSteps();
    installMouseHandler();
    return result;
}

void pluginShutdown() {
    removeMouseHandler();
    if (envIsFM_16_0_Plus()) pluginUnregisterScriptSteps();
    pluginUnregisterFunctions();
    pluginVariablesReset();
    shutdownPluginThread();
}

namespace {

// Reads "AddHelp" under the plug-in lock, reloading the preference file first when asked.
// Failures are only logged; the answer then stays `fallback`.
bool readAddHelpPreference(bool forceReload, const char* suffix, bool fallback) {
    const ucstring lockError = lockPluginConfigLock(10000);
    if (!lockError.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"Could not get Plugin Config Lock" + ucstringFromUTF8CStr(suffix) + L": " + lockError));
        return fallback;
    }
    bool addHelp = fallback;
    const QorVariable* prefsVar = nullptr;
    const ucstring varError = getPluginConfigVar(L"PluginPrefs", &prefsVar);
    if (!varError.empty()) {
        MV_DEBUG(ucstring(StrCatSeed() + L"Could not get PluginPrefs Config Var" + ucstringFromUTF8CStr(suffix) + L": " + varError));
    } else if (auto* prefs = pluginPrefsFromConfigVar(*prefsVar)) {
        if (forceReload) {
            MV_DEBUG("Load Prefs");
            prefs->load(true);
        }
        addHelp = prefs->booleanPref(L"AddHelp", true);
    } else {
        MV_DEBUG(ucstring(StrCatSeed() + L"PluginPrefs Config Var is NULL" + ucstringFromUTF8CStr(suffix) + L"."));
    }
    unlockPluginConfigLock();
    return addHelp;
}

// Whether the configuration dialog is open, from before it is built until it is gone.
bool configDialogOpen = false;

// Host code may run inside an open menu or dialog; a dialog opened there would give the menus back
// over the nodes they hold, so none is opened until they close. Answers the refusal, else empty.
ucstring configDialogRefusal() {
    if (configDialogOpen) return L"The configuration dialog is open: it cannot be opened again until it closes.";
    return mutablePluginMenus()->openMenuRefusal(L"The configuration dialog", L"opened");
}

}  // namespace

ucstring pluginAppPrefs(const ucstring& showTab) {
    if (constFMProduct() > 2)
        return ucstringFromUTF8CStr(
            "You cannot open the Configuration Dialog with this FileMaker Product (Server, Web Publishing Engine).");
    if (ucstring refusal = configDialogRefusal(); !refusal.empty()) {
        MV_DEBUG(refusal);
        return refusal;
    }
    const bool addHelpBefore = readAddHelpPreference(true, "", true);
    MV_DEBUG("Showing Config Dialog");
    {
        configDialogOpen = true;
        const struct OpenUntilGone {
            ~OpenUntilGone() { configDialogOpen = false; }
        } openUntilGone;
        ConfigurationDialog dialog;
        dialog.show(showTab);
    }
    const bool addHelpAfter = readAddHelpPreference(false, "(2)", true);
    if (addHelpBefore != addHelpAfter) {
        pluginReregisterFunctionsForAddHelp();
    }
    return ucstring();
}

