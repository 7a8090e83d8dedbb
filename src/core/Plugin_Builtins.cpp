/*
 * Provides core built-ins: the version function and step, the auto-update number and the three
 * mouse-button constants, with their registration tables. Function and step callbacks run their
 * workers inside runFunctionCallback or runScriptStepCallback. Only the constant callback runs on
 * its own, so it handles its exceptions here. VersionCallback answers the auto-update number for
 * the AUTO UPDATE option and the version text for every other option, and it never returns an
 * error.
 */
#include "core/Plugin_Builtins.h"

#include <array>
#include <vector>

#include "core/Plugin_FMXText.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Qor_Debug.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

const char* const kPluginVersionText = "Mir Vel v.2.0.0 (Qor Core v.5.5.2.6)";
const char* const kPluginVersionString = "2.0.0";
const char* const kPluginCoreVersionString = "5.5.2.6";

namespace {

// pluginAutoUpdateNumber writes each part as two digits, giving "02000000".
constexpr std::array<int, 4> kVersionParts = {2, 0, 0, 0};

// These ids are shared by the registration rows and by the switch in PluginConstantCallback.
constexpr int16_t kLeftMouseButtonID = 1020;
constexpr int16_t kRightMouseButtonID = 1021;
constexpr int16_t kThirdMouseButtonID = 1022;

ucstring parameterText(const QorVariableArray& params, const wchar_t* name) {
    QorVariableArray::const_iterator found;
    // Returns empty text when the name is absent, so a missing Option falls through to the version
    // text.
    if (!params.variableWithName(name, found)) return ucstring();
    return found->variableAsString(StringLineEndingTypeCR);
}

// Writes only when a debug scope exists, so callers need not test for null themselves.
void logInScope(const std::unique_ptr<FunctionDebug>& scope, uint32_t line, const ucstring& text) {
    if (scope != nullptr) scope->output(line, text);
}

// The catch-all of a function callback that runs no envelope prologue.
void answerUnhandledException(fmx::Data& outResult) {
    static const wchar_t* const kMessage = L"ERROR: Plug-in Function caught an unhandled exception.";
    // Any exception while logging or writing the message is swallowed, so the caller's catch block
    // never throws again.
    try {
        MV_DEBUG(kMessage);
        fmx::Text text;
        ucstringToFMXText(kMessage, text);
        // The message is written as text in the system locale.
        outResult.SetAsText(text, fmx::Locale(fmx::Locale::kType_System));
    } catch (...) {
    }
}

}  // namespace

std::string pluginAutoUpdateNumber() {
    std::string number;
    for (int part : kVersionParts) {
        // Pads the part with two zeros and keeps the last two characters: 2 gives "002", which
        // becomes "02".
        const std::string padded = "00" + stringFromInteger(part);
        number += padded.substr(padded.size() - 2);
    }
    return number;
}

ucstring VersionCallback(PluginVariables*, const fmx::ExprEnv&, QorVariableArray& params, QorVariable& resultVar) {
    MV_DEBUG_SCOPE(scope, "VersionCallback");
    // The option is compared against upper-case names, so "auto update" in any case selects the
    // number.
    const ucstring option = stringNormalize(parameterText(params, L"Option"));
    if (option == L"AUTO UPDATE" || option == L"AUTOUPDATE") {
        VersionAutoUpdateCallback(resultVar);
    } else {
        // Every other option, including an absent one, answers the version text.
        resultVar.setStringValue(ucstringFromUTF8CStr(kPluginVersionText));
    }
    // Both branches above set text, so the result is logged whenever a debug scope exists.
    if (resultVar.type() != QorVariableTypeList) logInScope(scope, __LINE__, resultVar.variableAsString(StringLineEndingTypeCR));
    return ucstring();
}

void VersionAutoUpdateCallback(QorVariable& resultVar) {
    MV_DEBUG_SCOPE(scope, "VersionAutoUpdateCallback");
    // Set as text, so the leading zero of "02000000" is kept.
    resultVar.setStringValue(ucstringFromString(pluginAutoUpdateNumber()));
    logInScope(scope, __LINE__, resultVar.stringValue());
}

fmx::errcode VersionFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                     fmx::Data& outResult) {
    // Only the first parameter is named, Option, so that VersionCallback can find it.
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
                               });
}

// Runs without the envelope, so exceptions are caught here and the host always gets 0. An id
// outside 1020 to 1022 leaves the result a default QorVariable.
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
        answerUnhandledException(outResult);
    }
    return 0;
}

fmx::errcode VersionScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Version", environment, inParams, outResult, {},
                                 [&environment](PluginVariables* pluginVars, QorVariableArray& params,
                                                QorVariable& result) {
                                     QorVariableArray::const_iterator numberOnly;
                                     // The first parameter, read as a boolean, selects the number.
                                     // Otherwise VersionCallback runs and reads Option by name.
                                     if (params.variableAtIndex(0, numberOnly) && numberOnly->variableAsBoolean()) {
                                         VersionAutoUpdateCallback(result);
                                         return ucstring();
                                     }
                                     return VersionCallback(pluginVars, environment, params, result);
                                 });
}

std::span<const PluginFunctionRow> coreFunctionRows() {
    // Static storage keeps the returned span valid after the call.
    static const PluginFunctionRow rows[] = {
        {kLeftMouseButtonID, "MirVel_LeftMouseButton", "MirVel_LeftMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {kRightMouseButtonID, "MirVel_RightMouseButton", "MirVel_RightMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {kThirdMouseButtonID, "MirVel_ThirdMouseButton", "MirVel_ThirdMouseButton", nullptr, nullptr, nullptr, 0, 0,
         kPluginFunctionFlagsConstant, PluginConstantCallback, true},
        {100, "MirVel_Version", "MirVel_Version", "Version MirVel Mir Vel|", "Returns the version of the plug-in.",
         "", 0, kPluginNoParameterLimit, kPluginFunctionFlagsCore, VersionFunctionCallback},
        {1003, "MirVel_VersionAutoUpdate", "MirVel_VersionAutoUpdate", "Version Auto Update vau MirVel Mir Vel|",
         "Returns the version of the plug-in in number only format that can easily be used in auto updating "
         "plug-ins.",
         "", 0, 0, kPluginFunctionFlagsCore, VersionAutoUpdateFunctionCallback},
    };
    return rows;
}

std::span<const PluginScriptStepRow> coreScriptStepRows() {
    // Built on the first call and kept for the rest of the program, so the returned span stays
    // valid.
    static const std::vector<PluginScriptStepRow> rows = {
        {6050, "MirVel Version", pluginStepDefinition({stepTarget("text"), stepBool("Number Only")}),
         "Version MirVel Mir Vel|Returns the version of the plug-in.", VersionScriptStepCallback},
    };
    return rows;
}
