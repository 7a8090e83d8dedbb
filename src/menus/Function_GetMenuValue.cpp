// MirVel_GetMenuValue: the value passed on by the last entry chosen in any session.
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuFunctions.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// GetMenuValueImp answers the text stored under the config key "FMPScriptLastUserData". A
// non-empty text from readMenuConfigText counts as an error and goes back unchanged, leaving
// resultVar unset. The function and the script step both call this worker, so they give the same
// answer.
ucstring GetMenuValueImp(PluginVariables*, QorVariableArray&, QorVariable& resultVar) {
    ucstring value;
    const ucstring error = readMenuConfigText(L"FMPScriptLastUserData", &value);
    if (!error.empty()) return error;
    resultVar.setStringValue(value);
    return ucstring();
}

fmx::errcode GetMenuValueFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                          fmx::Data& outResult) {
    // The empty name list means the function reads no named parameters. This matches the 0-to-0
    // parameter bounds in its row below.
    return runFunctionCallback(__FILE__, "GetMenuValue", environment, inParams, outResult, {}, GetMenuValueImp);
}

fmx::errcode GetMenuValueScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Get Menu Value", environment, inParams, outResult, {}, GetMenuValueImp);
}

const PluginFunctionRow& getMenuValueFunctionRow() {
    // Row 8 takes no arguments, since the minimum and maximum are both 0.
    static const PluginFunctionRow row = {8,
                                          "MirVel_GetMenuValue",
                                          "MirVel_GetMenuValue",
                                          "Get Menu Value gmv MirVel Mir Vel|",
                                          "Returns the value of the selected menu item from the last menu shown.",
                                          "",
                                          0,
                                          0,
                                          kPluginFunctionFlagsMenu,
                                          GetMenuValueFunctionCallback};
    return row;
}

const PluginScriptStepRow& getMenuValueScriptStepRow() {
    // Step 5070 has only a text target for the answer. It reuses the function row's description,
    // so editing that row's text changes both.
    static const PluginScriptStepRow row = {
        5070, "MirVel Get Menu Value", pluginStepDefinition({stepTarget("text")}),
        pluginFunctionDescription(getMenuValueFunctionRow()),
        GetMenuValueScriptStepCallback};
    return row;
}
