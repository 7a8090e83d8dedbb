// MirVel_GetMenuChoice: the path of the last entry chosen in any session, or its last name.
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuConfigLock.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// The last name of a path, escaped; the whole path when it has no separator after its start.
ucstring lastPathSegment(const ucstring& path) {
    const ucstringlist names = PluginMenus::splitMenuPath(path);
    // Trace: a path that splits into one name, or into an empty first name plus one more, comes
    // back unchanged; one that splits into three names gives only the third, escaped.
    if (names.size() == 1 || (names.size() == 2 && names[0].empty())) return path;
    return PluginMenus::encodeSlash(names.back());
}

}  // namespace

ucstring GetMenuChoiceImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    const bool fullPath = namedBooleanParameter(params, L"GetFullPath");
    ucstring path;
    // The choice is read from a stored configuration value, not from pluginVars; a read error is
    // returned as it is and the result is left unset.
    const ucstring error = readMenuConfigText(L"FMPScriptLastUserName", &path);
    if (!error.empty()) return error;
    // With GetFullPath the stored path is returned as read; otherwise only its last name.
    resultVar.setStringValue(fullPath ? path : lastPathSegment(path));
    return ucstring();
}

fmx::errcode GetMenuChoiceFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    // Both callbacks share GetMenuChoiceImp, with GetFullPath as the only parameter name.
    return runFunctionCallback(__FILE__, "GetMenuChoice", environment, inParams, outResult, {L"GetFullPath"},
                               GetMenuChoiceImp);
}

fmx::errcode GetMenuChoiceScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Get Menu Choice", environment, inParams, outResult, {L"GetFullPath"},
                                 GetMenuChoiceImp);
}

const PluginFunctionRow& getMenuChoiceFunctionRow() {
    // Built once on first call; the same static row is returned after that.
    static const PluginFunctionRow row = {
        6,
        "MirVel_GetMenuChoice",
        "MirVel_GetMenuChoice{( GetFullPath )}",
        "Get Menu Choice gmc MirVel Mir Vel|",
        "Returns the selected menu item from the last menu shown.",
        "    GetFullPath = If True, the full menu path to the chosen item will be returned.",
        0,
        kPluginNoParameterLimit,
        kPluginFunctionFlagsMenu,
        GetMenuChoiceFunctionCallback};
    return row;
}

const PluginScriptStepRow& getMenuChoiceScriptStepRow() {
    // The step has a target field for the result and a boolean Get Full Path field; its
    // description comes from the function row.
    static const PluginScriptStepRow row = {
        5050, "MirVel Get Menu Choice", pluginStepDefinition({stepTarget("text"), stepBool("Get Full Path")}),
        pluginFunctionDescription(getMenuChoiceFunctionRow()),
        GetMenuChoiceScriptStepCallback};
    return row;
}
