// MirVel_GetMenuName: the name of the menu last shown in the caller's session.
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "core/Plugin_Variables.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// A null pluginVars is refused with an error text before the last menu name is read from it.
ucstring GetMenuNameImp(PluginVariables* pluginVars, QorVariableArray&, QorVariable& resultVar) {
    if (pluginVars == nullptr) return L"Plug-in Variables Class is NULL.";
    // The name is escaped with encodeSlash before it is returned, as the other menu functions do
    // in their results.
    resultVar.setStringValue(PluginMenus::encodeSlash(pluginVars->lastMenuName()));
    return ucstring();
}

fmx::errcode GetMenuNameFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    // The empty name list means the function reads no named parameters.
    return runFunctionCallback(__FILE__, "GetMenuName", environment, inParams, outResult, {}, GetMenuNameImp);
}

fmx::errcode GetMenuNameScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Get Menu Name", environment, inParams, outResult, {}, GetMenuNameImp);
}

const PluginFunctionRow& getMenuNameFunctionRow() {
    // Built once on first call; the help field is empty because there are no parameters.
    static const PluginFunctionRow row = {7,
                                          "MirVel_GetMenuName",
                                          "MirVel_GetMenuName",
                                          "Get Menu Name gmn MirVel Mir Vel|",
                                          "Returns the name of the last menu shown.",
                                          "",
                                          0,
                                          0,
                                          kPluginFunctionFlagsMenu,
                                          GetMenuNameFunctionCallback};
    return row;
}

const PluginScriptStepRow& getMenuNameScriptStepRow() {
    // The step has only a target field for the result; its description comes from the function
    // row.
    static const PluginScriptStepRow row = {5060, "MirVel Get Menu Name", pluginStepDefinition({stepTarget("text")}),
                                            pluginFunctionDescription(getMenuNameFunctionRow()),
                                            GetMenuNameScriptStepCallback};
    return row;
}
