// MirVel_DefineQuickMenu: defines a menu from quick text, one item per line, and answers the menu's
// name followed by " created.".
#include "core/Plugin_Evaluate.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_NamedParameters.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MenuParameters.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// Parameter names in position order; both callbacks pass this list, and it matches the order of
// the syntax text and of the script step's fields, so the nth argument is read under the nth name.
const std::initializer_list<const wchar_t*> kQuickMenuNames = {
    L"Name", L"Items", L"Script", L"DB", L"FailScript", L"FailDB", L"Persistent", L"IgnoreMetaTags", L"BGColor",
    L"FGColor"};

ucstring trimmedParameter(const QorVariableArray& params, const wchar_t* name) {
    // Every text option is trimmed, so a parameter holding only spaces counts as empty.
    return stringTrim(namedTextParameter(params, name));
}

}  // namespace

// Checks Name, then Items, reads the optional settings, fills in blank databases, then has the
// store parse the quick menu. When the store answers an error text, the result variable is left
// unset; on success it holds the escaped name followed by " created.".
ucstring DefineQuickMenuImp(const fmx::ExprEnv& environment, PluginVariables*, QorVariableArray& params,
                            QorVariable& resultVar) {
    const ucstring name = menuNameParameter(params, L"Name");
    if (name.empty()) return L"You must specify a name for the menu ('Name' parameter).";
    const ucstringlist items = namedListParameter(params, L"Items");
    // A list whose lines are all blank is refused the same as a missing one.
    if (stringlistIsBlank(items)) return L"You must specify the items for the menu ('Items' parameter).";
    const ucstring script = trimmedParameter(params, L"Script");
    ucstring database = trimmedParameter(params, L"DB");
    const ucstring failScript = trimmedParameter(params, L"FailScript");
    ucstring failDatabase = trimmedParameter(params, L"FailDB");
    const ucstring bgColor = trimmedParameter(params, L"BGColor");
    const ucstring fgColor = trimmedParameter(params, L"FGColor");
    const bool persistent = namedBooleanParameter(params, L"Persistent");
    const bool ignoreMetaTags = namedBooleanParameter(params, L"IgnoreMetaTags");

    // A script without its database, or a fail script without its own, runs in the calling file.
    if ((!script.empty() && database.empty()) || (!failScript.empty() && failDatabase.empty())) {
        ucstring fileName;
        // Get(FileName) is evaluated at most once, and only when a blank must be filled. Trace:
        // Script "Go" with DB, FailScript and FailDB all empty enters the block and sets both
        // database and failDatabase to the calling file's name.
        const ucstring error = envEvaluate(environment, L"Get(FileName)", &fileName);
        // A failed evaluation ends the call before the store is touched or the guard below is
        // created.
        if (!error.empty()) return L"Could not evaluate Get(FileName) to get DB parameter: " + error;
        // Only blank values are replaced; a DB or FailDB that was given is kept.
        if (database.empty()) database = fileName;
        if (failDatabase.empty()) failDatabase = fileName;
    }

    // Created only after all parameters are settled, and kept until return so its lifetime spans
    // the parse.
    const PluginMenuHostChange change(*mutablePluginMenus());
    const ucstring error = mutablePluginMenus()->parseQuickMenu(name, database, script, failDatabase, failScript,
                                                                persistent, ignoreMetaTags, bgColor, fgColor, items);
    // The store's error text is returned as it is.
    if (!error.empty()) return error;
    resultVar.setStringValue(PluginMenus::encodeSlash(name) + L" created.");
    return ucstring();
}

fmx::errcode DefineQuickMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    // Unlike the other menu workers, this one needs the calculation environment for Get(FileName),
    // so the lambda captures it by reference and passes it on.
    return runFunctionCallback(
        __FILE__, "DefineQuickMenu", environment, inParams, outResult, kQuickMenuNames,
        [&environment](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            return DefineQuickMenuImp(environment, pluginVars, params, result);
        });
}

fmx::errcode DefineQuickMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment,
                                               const fmx::DataVect& inParams, fmx::Data& outResult) {
    return runScriptStepCallback(
        __FILE__, "Define Quick Menu", environment, inParams, outResult, kQuickMenuNames,
        [&environment](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
            return DefineQuickMenuImp(environment, pluginVars, params, result);
        });
}

const PluginFunctionRow& defineQuickMenuFunctionRow() {
    // Built once and returned by reference; the syntax string lists the same ten names as
    // kQuickMenuNames, in the same order.
    static const PluginFunctionRow row = {
        2,
        "MirVel_DefineQuickMenu",
        "MirVel_DefineQuickMenu ( Name ; Items {; Script {; DB {; FailScript {; FailDB {; Persistent {; "
        "IgnoreMetaTags {; BGColor {; FGColor }}}}}}}} )",
        "Define Quick Menu dqm MirVel Mir Vel|",
        "Define a menu using the Quick Menu format.",
        "    Name = The name for this menu.\r\n"
        "    Items = The return-separated list of items for the menu.\r\n"
        "    Script = The script to call when an item is selected.\r\n"
        "    DB = The database that contains the script to call. [The database that calls this function is used "
        "by default.]\r\n"
        "    FailScript = The script to call if the user clicks off the menu without selecting anything. [Default "
        "is to do nothing.]\r\n"
        "    FailDB = The database that contains the FailScript. [Default is the same as the DB parameter.]\r\n"
        "    Persistent = This menu will be saved between FileMaker Pro sessions. [Default is false.]\r\n"
        "    IgnoreMetaTags = Disables processing of the special characters that define modifier keys, style, "
        "and marks. [Default is false.]\r\n"
        "    BGColor = The background color for the menu items. [Default is defined by the system.]\r\n"
        "    FGColor = The foreground color for the menu items. [Default is defined by the system.]",
        1,
        kPluginNoParameterLimit,
        kPluginFunctionFlagsMenu,
        DefineQuickMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& defineQuickMenuScriptStepRow() {
    // The ten fields follow kQuickMenuNames in order; Persistent and IgnoreMetaTags are boolean
    // fields, the rest are calculations.
    static const PluginScriptStepRow row = {
        5030, "MirVel Define Quick Menu",
        pluginStepDefinition({stepCalc("Name", "text", true), stepCalc("Items", "text"),
                              stepCalc("Script (Optional)", "text"), stepCalc("DB (Optional)", "text"),
                              stepCalc("FailScript (Optional)", "text"), stepCalc("FailDB (Optional)", "text"),
                              stepBool("Persistent"), stepBool("Ignore Meta Tags"),
                              stepCalc("BGColor (Optional)", "text"), stepCalc("FGColor (Optional)", "text")}),
        pluginFunctionDescription(defineQuickMenuFunctionRow()),
        DefineQuickMenuScriptStepCallback};
    return row;
}
