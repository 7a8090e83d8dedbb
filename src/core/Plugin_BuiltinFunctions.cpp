/*
 * Implements the core's built-in host functions and script steps: the version text, the
 * auto-update number, the mouse-button constants and the configuration entry points, together with
 * the tables that register them. Most host callbacks wrap a worker in runFunctionCallback or
 * runScriptStepCallback. Those envelopes hand the worker its parameters as a QorVariableArray and
 * take back a QorVariable result. VersionCallback forwards its SET, GET, ABOUT and CONFIGURE
 * options to ConfigureCallback, which is also reached by the Configure function and the three
 * configure steps. ConfigureCallback touches the shared plug-in preferences only while it holds
 * the plug-in config lock, and it releases that lock on every path after taking it, including
 * exceptions.
 */
#include "core/Plugin_BuiltinFunctions.h"

#include <array>
#include <vector>

#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Qor_Debug.h"
#include "values/QorJSON.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// The long text is what Version answers by default; the two short strings are passed to
// setDebugMode when debugging is switched on.
const char* const kPluginVersionText = "Mir Vel v.2.0.0 (Qor Core v.5.5.2.6)";
const char* const kPluginVersionString = "2.0.0";
const char* const kPluginCoreVersionString = "5.5.2.6";

void setPluginDebugMode(bool on) {
    // Switching off clears the name and both versions as well, by passing three empty strings.
    if (on)
        setDebugMode(DebugModeOn, L"Mir Vel", ucstringFromUTF8CStr(kPluginVersionString),
                     ucstringFromUTF8CStr(kPluginCoreVersionString));
    else
        setDebugMode(DebugModeOff, L"", L"", L"");
}

namespace {

// pluginAutoUpdateNumber keeps only the last two digits of each part, so values from 0 to 99 come
// through whole.
constexpr std::array<int, 4> kVersionParts = {2, 0, 0, 0};

// These ids are shared by the registration rows and by the switch in PluginConstantCallback, so
// the two must change together.
constexpr int16_t kLeftMouseButtonID = 1020;
constexpr int16_t kRightMouseButtonID = 1021;
constexpr int16_t kThirdMouseButtonID = 1022;

// Writes only when a debug scope exists, so callers need not test the scope for null themselves.
void logInScope(const std::unique_ptr<FunctionDebug>& scope, uint32_t line, const ucstring& text) {
    if (scope != nullptr) scope->output(line, text);
}

}  // namespace

std::string pluginAutoUpdateNumber() {
    std::string number;
    for (int part : kVersionParts) {
        // Pads the part with two zeros and keeps the last two characters: part 2 gives "002",
        // which becomes "02", and the four parts join to "02000000".
        const std::string padded = "00" + stringFromInteger(part);
        number += padded.substr(padded.size() - 2);
    }
    return number;
}

ucstring VersionCallback(PluginVariables*, const fmx::ExprEnv& environment, QorVariableArray& params,
                         QorVariable& resultVar) {
    MV_DEBUG_SCOPE(scope, "VersionCallback");
    // The option is normalized once, and every branch below compares it against upper-case
    // spellings, so "get" and "Get" both select GET.
    const ucstring option = stringNormalize(namedTextParameter(params, L"Option"));
    ucstring error;
    // A password read back through GET never reaches the log.
    bool quiet = false;
    if (option == L"ABOUT" || option == L"CONFIGURE") {
        // Builds a fresh parameter list. CONFIGURE passes no Option, so ConfigureCallback opens
        // the dialog with an empty option; ABOUT passes Option "ABOUT" as the tab to open.
        QorVariableArray dialogParams;
        if (option == L"ABOUT") dialogParams.addStringVariable(L"Option", L"ABOUT", true);
        error = ConfigureCallback(environment, dialogParams, resultVar);
    } else if (option == L"SET" || option == L"GET") {
        // Renames a copy so the caller's list keeps its own names. The second and third parameters
        // become PrefName and PrefValue, and the first stays Option, still holding "SET" or "GET".
        // For example Version("get"; "AddHelp") arrives as Option=get, PrefName=AddHelp.
        QorVariableArray copy(params);
        copy.setNameOfVariableAtIndex(L"PrefName", 1, false);
        copy.setNameOfVariableAtIndex(L"PrefValue", 2, false);
        // Decided before the call, because the value read back would otherwise be logged at the
        // end.
        quiet = option == L"GET" && isPasswordPreferenceName(namedTextParameter(copy, L"PrefName"));
        error = ConfigureCallback(environment, copy, resultVar);
    } else if (option == L"AUTO UPDATE" || option == L"AUTOUPDATE") {
        VersionAutoUpdateCallback(resultVar);
    } else if (option == L"JSON") {
        QorVariableArray::const_iterator text;
        // The JSON text is the second parameter; when it is missing, empty text is parsed.
        const ucstring json = params.variableAtIndex(1, text) ? text->variableAsString(StringLineEndingTypeCR) : ucstring();
        QorVariableArray parsed;
        const std::string jsonError = readJSON(ucstringToUTF8String(json), parsed);
        // A non-empty answer from readJSON is the parse error; it becomes the function's error and
        // no result is set.
        if (!jsonError.empty()) {
            error = ucstringFromString(jsonError);
        } else {
            ucstringlist lines;
            // The parsed values are copied into a list, which becomes the result.
            parsed.copyVariablesToList(&lines, true, false);
            resultVar.setListValue(lines);
        }
    } else {
        // Built once, on first use, and reused by every later call.
        static const ucstring kVersion = ucstringFromUTF8CStr(kPluginVersionText);
        resultVar.setStringValue(kVersion);
    }
    // Errors are always logged. List results, such as the JSON lines, are never written to the
    // log.
    if (!error.empty()) {
        logInScope(scope, __LINE__, error);
    } else if (scope && !quiet && resultVar.type() != QorVariableTypeList) {
        logInScope(scope, __LINE__, resultVar.variableAsString(StringLineEndingTypeCR));
    }
    return error;
}

void VersionAutoUpdateCallback(QorVariable& resultVar) {
    MV_DEBUG_SCOPE(scope, "VersionAutoUpdateCallback");
    // Set as text, so the leading zero of "02000000" is kept.
    resultVar.setStringValue(ucstringFromString(pluginAutoUpdateNumber()));
    logInScope(scope, __LINE__, resultVar.stringValue());
}

namespace {

// Each debug setting accepts its name with or without spaces, compared in its normalized form.
bool isDebugModeName(const ucstring& upper) { return upper == L"DEBUGMODE" || upper == L"DEBUG MODE"; }
bool isExtraDebugName(const ucstring& upper) { return upper == L"EXTRADEBUGINFO" || upper == L"EXTRA DEBUG INFO"; }
bool isSystemLogName(const ucstring& upper) { return upper == L"USESYSTEMLOG" || upper == L"USE SYSTEM LOG"; }

// The message of a SET, the preferences changed and saved; error text, empty on success.
ucstring configureSet(PluginPrefs& prefs, const ucstring& name, const ucstring& upperName, const ucstring& value,
                      ucstring* outMessage) {
    // Read before the change, so that a SET which changes AddHelp can be detected after saving.
    const bool addHelpBefore = prefs.booleanPref(L"AddHelp", true);
    // The three debug settings change the live debug state and only record the name with noteSet;
    // their value does not go through setStringPref.
    if (isDebugModeName(upperName)) {
        const bool on = stringParseBoolean(value);
        setPluginDebugMode(on);
        prefs.noteSet(L"DebugMode");
        *outMessage = ucstring(on ? L"Debugging turned on" : L"Debugging turned off") + L"; file location=" +
                      debugLogFolderName();
    } else if (isExtraDebugName(upperName)) {
        const bool on = stringParseBoolean(value);
        setExtraDebugInfo(on);
        prefs.noteSet(L"ExtraDebugInfo");
        *outMessage = on ? L"Extra debugging turned on." : L"Extra debugging turned off.";
    } else if (isSystemLogName(upperName)) {
        const bool on = stringParseBoolean(value);
        setUseSystemLog(on);
        prefs.noteSet(L"UseSystemLog");
        *outMessage = on ? L"Now also logging to the system log." : L"No longer logging to the system log.";
    } else {
        // Any other name must pass preferenceNameError first; a refused name returns before
        // anything is changed or saved.
        const ucstring nameError = preferenceNameError(name);
        if (!nameError.empty()) return L"Could not set preference: " + nameError;
        if (isPasswordPreferenceName(name)) {
            // Password values need the extended preferences, and a plain PluginPrefs refuses them
            // with an error.
            auto* prefsEx = dynamic_cast<PluginPrefsEx*>(&prefs);
            if (prefsEx == nullptr) return L"Could not set preference: Password preferences are not available.";
            const ucstring passwordError = prefsEx->setPasswordPref(name, value);
            if (!passwordError.empty()) return L"Could not set preference: " + passwordError;
        } else if (value.find(L'\r') != ucstring::npos) {
            prefs.setListPref(name, value);
        } else {
            prefs.setStringPref(name, value);
        }
        *outMessage = L"Preference set.";
    }
    // A save that failed is reported with its reason: the value holds in memory only, the file keeps
    // its old content.
    const bool saved = prefs.save();
    // Checked even when the save failed, because the changed value already holds in memory; a
    // change to AddHelp reregisters the functions.
    if (prefs.booleanPref(L"AddHelp", true) != addHelpBefore) {
        pluginReregisterFunctionsForAddHelp();
    }
    if (!saved)
        return L"Could not save preferences, so the new value holds only until the host quits. " + prefs.saveError();
    return ucstring();
}

// The answer of a GET: a message, or the stored value itself in resultVar; error text, empty on success.
ucstring configureGet(PluginPrefs& prefs, const ucstring& name, const ucstring& upperName, const QorVariable* value,
                      ucstring* outMessage, QorVariable& resultVar, bool* outStored) {
    // The order of the branches decides the answer. The debug settings come from live state, so
    // they answer even when the preference file could not be read.
    if (isDebugModeName(upperName)) {
        *outMessage = debugMode() != DebugModeOff ? L"Debugging is on." : L"Debugging is off.";
    } else if (isExtraDebugName(upperName)) {
        *outMessage = extraDebugInfo() ? L"Extra debugging is on." : L"Extra debugging is off.";
    } else if (isSystemLogName(upperName)) {
        *outMessage = useSystemLog() ? L"Logging to the system log." : L"Not logging to the system log.";
    } else if (!prefs.prefExists(name) && !prefs.loadError().empty()) {
        // Absent only because the file could not be read: the name is not known to be unknown.
        return L"Could not get preference: The preference file could not be read. " + prefs.loadError();
    } else if (isPasswordPreferenceName(name)) {
        // Passwords are answered as message text even when none is stored. The answer is empty
        // when the extended preferences are unavailable, and stored stays false.
        auto* prefsEx = dynamic_cast<PluginPrefsEx*>(&prefs);
        *outMessage = prefsEx != nullptr ? prefsEx->passwordPref(name, ucstring()) : ucstring();
    } else if (prefs.prefExists(name)) {
        // The stored value is copied with its own type, such as a list, and its name is cleared.
        // Setting stored tells ConfigureCallback not to overwrite it with the message.
        resultVar.copyFromVariable(prefs.pref(name, QorVariable()));
        resultVar.setName(ucstring());
        *outStored = true;
    } else if (value == nullptr) {
        // Without a PrefValue fallback, an unknown name is an error.
        return L"Could not get preference: Unknown preference name: " + name;
    } else {
        // An unknown name with a fallback answers the fallback's text, and "<BLANK>" in any case
        // answers empty. So GET("Color"; "red") gives "red", and GET("Color"; "<blank>") gives
        // empty text.
        const ucstring given = value->variableAsString(StringLineEndingTypeCR);
        *outMessage = stringNormalize(given) == L"<BLANK>" ? ucstring() : given;
    }
    return ucstring();
}

}  // namespace

ucstring ConfigureCallback(const fmx::ExprEnv&, QorVariableArray& params, QorVariable& resultVar) {
    MV_DEBUG_SCOPE(scope, "ConfigureCallback");
    // Option keeps its case after trimming because the dialog branch passes it on as a tab name;
    // the upper-case copies drive the comparisons.
    const ucstring option = stringTrim(namedTextParameter(params, L"Option"));
    const ucstring name = stringTrim(namedTextParameter(params, L"PrefName"));
    const ucstring upperOption = stringNormalize(option);
    const ucstring upperName = stringNormalize(name);
    QorVariableArray::const_iterator valueAt;
    // PrefValue is optional. Null marks it absent, which configureGet treats differently from
    // empty text.
    const QorVariable* value = params.variableWithName(L"PrefValue", valueAt) ? &*valueAt : nullptr;

    // From here on, every return must unlock first; the two failure returns below each do so.
    ucstring error = lockPluginConfigLock(10000);
    if (!error.empty()) return L"Could not get Plugin Config Lock: " + error;
    QorVariable* prefsVar = nullptr;
    error = getMutablePluginConfigVar(L"PluginPrefs", &prefsVar);
    if (!error.empty()) {
        unlockPluginConfigLock();
        return L"Could not get Plugin Prefs Config Var: " + error;
    }
    PluginPrefs* prefs = pluginPrefsFromConfigVar(*prefsVar);
    if (prefs == nullptr) {
        unlockPluginConfigLock();
        return L"PluginPrefs ConfigVar is NULL.";
    }

    ucstring message;
    bool stored = false;
    if (upperOption == L"SET" || upperOption == L"GET") {
        // If a worker throws, the catch releases the lock and rethrows, so an exception never
        // leaves the lock held.
        try {
            // SET gets the value as text with CR line endings. GET gets the variable itself, so it
            // can tell a missing value from an empty one.
            const ucstring valueText = value != nullptr ? value->variableAsString(StringLineEndingTypeCR) : ucstring();
            error = upperOption == L"SET" ? configureSet(*prefs, name, upperName, valueText, &message)
                                          : configureGet(*prefs, name, upperName, value, &message, resultVar, &stored);
        } catch (...) {
            unlockPluginConfigLock();
            throw;
        }
        unlockPluginConfigLock();
    } else {
        // The lock is released before the dialog is shown, so it is not held for as long as the
        // dialog stays open.
        unlockPluginConfigLock();
        error = pluginAppPrefs(option);
        if (error.empty()) {
            message = L"Configuration dialog shown.";
            // For example, option "Basics" gives "Configuration dialog shown. (Initial tab:
            // Basics)".
            if (!option.empty()) message += L" (Initial tab: " + option + L")";
        }
    }
    if (!error.empty()) return error;
    // A value stored by configureGet is left as it is; otherwise the message, possibly empty,
    // becomes the text result.
    if (!stored) resultVar.setStringValue(message);
    return ucstring();
}

namespace {

// Maps the step's chosen option number onto a preference name, then calls ConfigureCallback with
// Option "Set" or "Get".
ucstring configureStepWorker(QorVariableArray& params, QorVariable& result, const fmx::ExprEnv& environment,
                             const wchar_t* option, bool withValue) {
    // Ids 1 to 4 pick these names in order, which must match the order of kNameChoices in
    // coreScriptStepRows.
    static const wchar_t* const kNames[] = {L"AddHelp", L"PopupMenuErrors", L"AutoSetValue", L"DisableMenuScaling"};
    QorVariableArray::const_iterator choice;
    // A missing first parameter reads as -1 and is refused like any id outside 1 to 4; id 3 picks
    // "AutoSetValue".
    const int64_t id = params.variableAtIndex(0, choice) ? choice->variableAsInteger() : -1;
    if (id < 1 || id > 4)
        return withValue ? L"You must select an option to set." : L"You must select an option to get.";
    // For Set, the second parameter is renamed so that ConfigureCallback finds it as PrefValue.
    if (withValue) params.setNameOfVariableAtIndex(L"PrefValue", 1, false);
    params.addStringVariable(L"Option", option, true);
    params.addStringVariable(L"PrefName", kNames[id - 1], true);
    return ConfigureCallback(environment, params, result);
}

}  // namespace

fmx::errcode ConfigureFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    // The names are given to the parameters by position, so Configure("Set"; "AddHelp"; 1) arrives
    // as Option, PrefName and PrefValue.
    return runFunctionCallback(__FILE__, "Configure", environment, inParams, outResult,
                               {L"Option", L"PrefName", L"PrefValue"},
                               [&environment](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                   return ConfigureCallback(environment, params, result);
                               },
                               PluginPrologueAsks::ParametersOnly);
}

fmx::errcode SetConfigureOptionScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Set Configure Option", environment, inParams, outResult, {},
                                 [&environment](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                     return configureStepWorker(params, result, environment, L"Set", true);
                                 });
}

fmx::errcode GetConfigureOptionScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Get Configure Option", environment, inParams, outResult, {},
                                 [&environment](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                     return configureStepWorker(params, result, environment, L"Get", false);
                                 });
}

fmx::errcode ShowConfigureDialogScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                                   const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Show Configure Dialog", environment, inParams, outResult, {},
                                 [&environment](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                     // Tab numbers 1 to 3 follow the Tab choices in the step's
                                     // definition. Any other number gives an empty option, which
                                     // opens the dialog without naming a tab.
                                     static const wchar_t* const kTabs[] = {L"Basics", L"Menu Builder", L"About"};
                                     QorVariableArray::const_iterator choice;
                                     const int64_t id = params.variableAtIndex(0, choice) ? choice->variableAsInteger() : 0;
                                     params.addStringVariable(L"Option", id >= 1 && id <= 3 ? kTabs[id - 1] : L"",
                                                              true);
                                     return ConfigureCallback(environment, params, result);
                                 });
}

fmx::errcode VersionFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                     fmx::Data& outResult) {
    // Only the first parameter is named, Option. The JSON, SET and GET options read later
    // parameters by position or rename them.
    return runFunctionCallback(__FILE__, "Version", environment, inParams, outResult, {L"Option"},
                               [&environment](PluginVariables* pluginVars, QorVariableArray& params,
                                              QorVariable& result) {
                                   return VersionCallback(pluginVars, environment, params, result);
                               });
}

fmx::errcode VersionAutoUpdateFunctionCallback(int16_t, const fmx::ExprEnv& environment,
                                               const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "VersionAutoUpdate", environment, inParams, outResult, {},
                               [](PluginVariables*, QorVariableArray&, QorVariable& result) {
                                   VersionAutoUpdateCallback(result);
                                   return ucstring();
                               },
                               PluginPrologueAsks::Nothing);
}

// Runs without the envelope, so it catches every exception itself and always returns 0. An id not
// in the switch leaves the result a default QorVariable.
fmx::errcode PluginConstantCallback(int16_t functionID, const fmx::ExprEnv&, const fmx::DataVect& inParams,
                                    fmx::Data& outResult) {
    try {
        QorVariable result;
        switch (functionID) {
            case kLeftMouseButtonID: result.setIntegerValue(1); break;
            case kRightMouseButtonID: result.setIntegerValue(2); break;
            case kThirdMouseButtonID: result.setIntegerValue(3); break;
            default: break;
        }
        functionEnd(result, outResult, inParams);
    } catch (...) {
        answerUnhandledException(__FILE__, "ERROR: Plug-in Function caught an unhandled exception.", outResult);
    }
    return 0;
}

fmx::errcode VersionScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Version", environment, inParams, outResult, {},
                                 [&environment](PluginVariables* pluginVars, QorVariableArray& params,
                                                QorVariable& result) {
                                     QorVariableArray::const_iterator numberOnly;
                                     // The first parameter, read as a boolean, selects the
                                     // auto-update number. Otherwise VersionCallback runs with the
                                     // same parameters and looks up Option by name.
                                     if (params.variableAtIndex(0, numberOnly) && numberOnly->variableAsBoolean()) {
                                         VersionAutoUpdateCallback(result);
                                         return ucstring();
                                     }
                                     return VersionCallback(pluginVars, environment, params, result);
                                 });
}

namespace {

// Defined once, so the function table and the Version step's description, built by
// pluginFunctionDescription, always show the same text.
const PluginFunctionRow kVersionFunctionRow = {100,
                                               "MirVel_Version",
                                               "MirVel_Version",
                                               "Version MirVel Mir Vel|",
                                               "Returns the version of the plug-in.",
                                               "",
                                               0,
                                               kPluginNoParameterLimit,
                                               kPluginFunctionFlagsCore,
                                               VersionFunctionCallback};

}  // namespace

std::span<const PluginFunctionRow> coreFunctionRows() {
    // The array is static, so the returned span stays valid after the call.
    static const PluginFunctionRow rows[] = {
        {kLeftMouseButtonID, "MirVel_LeftMouseButton", "MirVel_LeftMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {kRightMouseButtonID, "MirVel_RightMouseButton", "MirVel_RightMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {kThirdMouseButtonID, "MirVel_ThirdMouseButton", "MirVel_ThirdMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {1002, "MirVel_Configure", "MirVel_Configure {( Option {; PrefName {; PrefValue }} )}",
         "Configure Preferences MirVel Mir Vel|",
         "Allows you to configure the plug-in either with its configuration dialog or by directly setting preferences.",
         "    Calling this function with no parameters will show the configuration dialog.\r\n"
         "    Option = Specify the name of a tab in the configuration dialog to show it opened to that tab.\r\n"
         "             Specify \"Get\" with the PrefName parameter to get a preference value. [If not found, and "
         "PrefValue is defined, PrefValue will be returned.]\r\n"
         "             Specify \"Set\" with the PrefName and PrefValue parameters to set a preference value.\r\n"
         "    PrefName = The name of the preference to get or set.\r\n"
         "    PrefValue = The value of the preference to set.",
         0, kPluginNoParameterLimit, kPluginFunctionFlagsCore, ConfigureFunctionCallback},
        kVersionFunctionRow,
        {1003, "MirVel_VersionAutoUpdate", "MirVel_VersionAutoUpdate", "Version Auto Update vau MirVel Mir Vel|",
         "Returns the version of the plug-in in number only format that can easily be used in auto updating "
         "plug-ins.",
         "", 0, 0, kPluginFunctionFlagsCore, VersionAutoUpdateFunctionCallback},
    };
    return rows;
}

std::span<const PluginScriptStepRow> coreScriptStepRows() {
    // Choice numbers 1 to 4 are the ids that configureStepWorker maps to preference names, in the
    // same order.
    static const std::vector<std::pair<int, std::string>> kNameChoices = {
        {1, "Add Function Help"}, {2, "Popup Menu Errors"}, {3, "Auto Set Value"}, {4, "Disable Menu Scaling"}};
    // Built on the first call and kept for the rest of the program, so the returned span stays
    // valid.
    static const std::vector<PluginScriptStepRow> rows = {
        {6010, "MirVel Set Configure Option",
         pluginStepDefinition({stepList("Name", "0", true, kNameChoices), stepCalc("Value", "text")}),
         "Set Configure Option Preferences sco MirVel Mir Vel|Sets the plug-in's default preferences, which are "
         "normally set through the configuration dialog.",
         SetConfigureOptionScriptStepCallback},
        {6020, "MirVel Get Configure Option",
         pluginStepDefinition({stepTarget("text"), stepList("Name", "0", true, kNameChoices)}),
         "Get Configure Option Preferences gco MirVel Mir Vel|Gets one of the plug-in's default preferences, which "
         "are normally seen in the configuration dialog.",
         GetConfigureOptionScriptStepCallback},
        {6030, "MirVel Show Configure Dialog",
         pluginStepDefinition({stepList("Tab", "0", true, {{1, "Basics"}, {2, "Menu Builder"}, {3, "About"}})}),
         "Show Configure Dialog Preferences scd MirVel Mir Vel|Shows the plug-in's configuration dialog.",
         ShowConfigureDialogScriptStepCallback},
        {6050, "MirVel Version", pluginStepDefinition({stepTarget("text"), stepBool("Number Only")}),
         pluginFunctionDescription(kVersionFunctionRow), VersionScriptStepCallback},
    };
    return rows;
}
