// MirVel_ListMenus: the names of all menus, the newest first, not escaped.
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// ListMenusImp fills a list from the shared menu store and hands it to the result with std::move.
// It has no failure path, so an empty store simply gives an empty list.
void ListMenusImp(PluginVariables*, QorVariableArray&, QorVariable& resultVar) {
    ucstringlist names;
    mutablePluginMenus()->getMenuList(&names);
    resultVar.setListValue(std::move(names));
}

namespace {

// This wrapper fits the void ListMenusImp into the worker shape the callbacks need. It always
// answers the empty error text.
ucstring listMenusWorker(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
    ListMenusImp(pluginVars, params, result);
    return ucstring();
}

}  // namespace

fmx::errcode ListMenusFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    // The empty name list matches the row's 0-to-0 parameter bounds, so no arguments are read.
    return runFunctionCallback(__FILE__, "ListMenus", environment, inParams, outResult, {}, listMenusWorker);
}

fmx::errcode ListMenusScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "List Menus", environment, inParams, outResult, {}, listMenusWorker);
}

const PluginFunctionRow& listMenusFunctionRow() {
    // Row 13 takes no parameters. Its description is reused by the script step below, so it serves
    // both.
    static const PluginFunctionRow row = {13,
                                          "MirVel_ListMenus",
                                          "MirVel_ListMenus",
                                          "List Menus lm MirVel Mir Vel|",
                                          "Returns a list of all currently defined menus.",
                                          "",
                                          0,
                                          0,
                                          kPluginFunctionFlagsMenu,
                                          ListMenusFunctionCallback};
    return row;
}

const PluginScriptStepRow& listMenusScriptStepRow() {
    // Step 5100 has only a text target for the list. Its description comes from the function row
    // above.
    static const PluginScriptStepRow row = {5100, "MirVel List Menus", pluginStepDefinition({stepTarget("text")}),
                                            pluginFunctionDescription(listMenusFunctionRow()),
                                            ListMenusScriptStepCallback};
    return row;
}
