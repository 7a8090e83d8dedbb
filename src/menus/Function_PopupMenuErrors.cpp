// MirVel_PopupMenuErrors: switches the error dialogs of shown menus on or off until the plug-in is
// unloaded (the preference "PopupMenuErrors" switches them on too).
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// The flag lives on the shared menu store, so it holds for every later ShowMenu call. When
// queueDefaultScript fails, it shows its error dialog if either this flag or the "PopupMenuErrors"
// preference is true. The answer text echoes the new setting.
void PopupMenuErrorsImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    // The function row calls this argument Enable, but both callbacks name the single position
    // TrueOrFalse. TrueOrFalse is the name read here.
    const bool enable = namedBooleanParameter(params, L"TrueOrFalse");
    mutablePluginMenus()->setPopupMenuErrors(enable);
    resultVar.setStringValue(enable ? L"Mir Vel will display menu errors." : L"Mir Vel will not display menu errors.");
}

namespace {

// This adapter fits the void PopupMenuErrorsImp into the worker shape. It always answers the empty
// error text.
ucstring popupMenuErrorsWorker(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
    PopupMenuErrorsImp(pluginVars, params, result);
    return ucstring();
}

}  // namespace

fmx::errcode PopupMenuErrorsFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    // Naming position 0 TrueOrFalse lets namedBooleanParameter find the value passed positionally.
    return runFunctionCallback(__FILE__, "PopupMenuErrors", environment, inParams, outResult, {L"TrueOrFalse"},
                               popupMenuErrorsWorker);
}

fmx::errcode PopupMenuErrorsScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                               fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Popup Menu Errors", environment, inParams, outResult, {L"TrueOrFalse"},
                                 popupMenuErrorsWorker);
}

const PluginFunctionRow& popupMenuErrorsFunctionRow() {
    // The bounds of 1 and 1 make the Enable argument required for the function.
    static const PluginFunctionRow row = {
        11,
        "MirVel_PopupMenuErrors",
        "MirVel_PopupMenuErrors ( Enable )",
        "Popup Menu Errors pme MirVel Mir Vel|",
        "Set whether or not an error dialog is displayed when Mir Vel encounters problems.",
        "     Enable = If True, Mir Vel will display any errors when a menu item is selected.",
        1,
        1,
        kPluginFunctionFlagsMenu,
        PopupMenuErrorsFunctionCallback};
    return row;
}

const PluginScriptStepRow& popupMenuErrorsScriptStepRow() {
    // Step 5110 has a single boolean, Enable, and no target, so the echo text has no field to land
    // in from the step.
    static const PluginScriptStepRow row = {
        5110, "MirVel Popup Menu Errors", pluginStepDefinition({stepBool("Enable", true)}),
        pluginFunctionDescription(popupMenuErrorsFunctionRow()),
        PopupMenuErrorsScriptStepCallback};
    return row;
}
