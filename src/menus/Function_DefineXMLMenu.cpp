// MirVel_DefineXMLMenu: reads menus and item changes in the XML menu format into the store and
// answers the reader's message lines.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Has no failure path: whatever parseXMLText reports goes into messages, and those always become
// the result list.
void defineXMLMenuImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    ucstringlist messages;
    // Constructed before the store changes and held until return, so its lifetime spans the parse.
    const PluginMenuHostChange change(*mutablePluginMenus());
    // The XML parameter is read as a list of lines and handed to the store whole.
    mutablePluginMenus()->parseXMLText(namedListParameter(params, L"XML"), &messages);
    resultVar.setListValue(std::move(messages));
}

namespace {

// Adapts the void worker to the error-text signature the callback runners take; it always answers
// empty, meaning success.
ucstring defineXMLMenuWorker(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
    defineXMLMenuImp(pluginVars, params, result);
    return ucstring();
}

}  // namespace

fmx::errcode DefineXMLMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    // Function and script step run the same worker, with XML as the only parameter name.
    return runFunctionCallback(__FILE__, "DefineXMLMenu", environment, inParams, outResult, {L"XML"},
                               defineXMLMenuWorker);
}

fmx::errcode DefineXMLMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Define XML Menu", environment, inParams, outResult, {L"XML"},
                                 defineXMLMenuWorker);
}

const PluginFunctionRow& defineXMLMenuFunctionRow() {
    // Built once on first call; the same static row is returned after that.
    static const PluginFunctionRow row = {0,
                                          "MirVel_DefineXMLMenu",
                                          "MirVel_DefineXMLMenu ( XML )",
                                          "Define XML Menu dxm MirVel Mir Vel|",
                                          "Define a menu using the Mir Vel XML format.",
                                          "    XML = The XML that defines your menu[s].",
                                          1,
                                          1,
                                          kPluginFunctionFlagsMenu,
                                          DefineXMLMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& defineXMLMenuScriptStepRow() {
    // The step borrows its description from the function row, so both carry the same help.
    static const PluginScriptStepRow row = {
        5010, "MirVel Define XML Menu", pluginStepDefinition({stepTarget("text"), stepCalc("XML", "text")}),
        pluginFunctionDescription(defineXMLMenuFunctionRow()),
        DefineXMLMenuScriptStepCallback};
    return row;
}
