// MirVel_DefineJSONMenu: reads menus and item changes in the JSON menu format into the store and
// answers the reader's message lines.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Has no failure path: whatever parseJSONText reports goes into messages, and those always become
// the result list.
void defineJSONMenuImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    ucstringlist messages;
    // Constructed before the store changes and held until return, so its lifetime spans the parse.
    const PluginMenuHostChange change(*mutablePluginMenus());
    // The JSON parameter is read as a list of lines and handed to the store whole.
    mutablePluginMenus()->parseJSONText(namedListParameter(params, L"JSON"), &messages);
    resultVar.setListValue(std::move(messages));
}

namespace {

// Adapts the void worker to the error-text signature the callback runners take; it always answers
// empty, meaning success.
ucstring defineJSONMenuWorker(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
    defineJSONMenuImp(pluginVars, params, result);
    return ucstring();
}

}  // namespace

fmx::errcode DefineJSONMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    // Function and script step run the same worker, with JSON as the only parameter name.
    return runFunctionCallback(__FILE__, "DefineJSONMenu", environment, inParams, outResult, {L"JSON"},
                               defineJSONMenuWorker);
}

fmx::errcode DefineJSONMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Define JSON Menu", environment, inParams, outResult, {L"JSON"},
                                 defineJSONMenuWorker);
}

const PluginFunctionRow& defineJSONMenuFunctionRow() {
    // Built once on first call; the same static row is returned after that.
    static const PluginFunctionRow row = {20,
                                          "MirVel_DefineJSONMenu",
                                          "MirVel_DefineJSONMenu ( JSON )",
                                          "Define JSON Menu djm MirVel Mir Vel|",
                                          "Define a menu using the Mir Vel JSON format.",
                                          "    JSON = The JSON that defines your menu[s].",
                                          1,
                                          1,
                                          kPluginFunctionFlagsMenu,
                                          DefineJSONMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& defineJSONMenuScriptStepRow() {
    // The step borrows its description from the function row, so both carry the same help.
    static const PluginScriptStepRow row = {
        5025, "MirVel Define JSON Menu", pluginStepDefinition({stepTarget("text"), stepCalc("JSON", "text", true)}),
        pluginFunctionDescription(defineJSONMenuFunctionRow()),
        DefineJSONMenuScriptStepCallback};
    return row;
}
