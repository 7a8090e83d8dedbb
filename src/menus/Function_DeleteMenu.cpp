// MirVel_DeleteMenu: erases a menu with all its items. The persistent-menus file keeps a deleted
// persistent menu until it is next written.
#include "core/Plugin_Main.h"
#include "core/Plugin_StepDefinition.h"
#include "menus/Plugin_MenuHostChanges.h"
#include "menus/Plugin_MenuFunctions.h"
#include "menus/Plugin_MenuParameters.h"
#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Steps run in order: name, lookup, refusal check, and only then the guard and the deletion, so a
// missing or refused menu leaves the store untouched.
ucstring DeleteMenuImp(PluginVariables*, QorVariableArray& params, QorVariable& resultVar) {
    const ucstring name = menuNameParameter(params, L"Name");
    if (name.empty()) return L"You must specify the name of the menu to delete ('Name' parameter).";
    PluginMenus* store = mutablePluginMenus();
    bool found = false;
    // found, not the iterator, tells whether the lookup succeeded.
    const PluginMenuIterator menu = store->findMenu(name, &found);
    if (!found) return menuMissingText(name);
    // shownMenuRefusal gets the verb "deleted"; a non-empty answer is returned as the error before
    // anything changes.
    if (ucstring refusal = store->shownMenuRefusal(menu, L"deleted"); !refusal.empty()) return refusal;
    // Created only after every check passes, and kept until return so its lifetime spans the
    // deletion.
    const PluginMenuHostChange change(*store);
    // The iterator is not used after this; the name recorded and shown below is the parameter's
    // own copy.
    store->deleteMenu(menu);
    store->noteSessionMenuName(name);
    // The result is the escaped name in quotes followed by " menu was deleted."
    resultVar.setStringValue(L"The \"" + PluginMenus::encodeSlash(name) + L"\" menu was deleted.");
    return ucstring();
}

fmx::errcode DeleteMenuFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                        fmx::Data& outResult) {
    // Both callbacks run DeleteMenuImp with Name as the only parameter name.
    return runFunctionCallback(__FILE__, "DeleteMenu", environment, inParams, outResult, {L"Name"}, DeleteMenuImp);
}

fmx::errcode DeleteMenuScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                          fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Delete Menu", environment, inParams, outResult, {L"Name"},
                                 DeleteMenuImp);
}

const PluginFunctionRow& deleteMenuFunctionRow() {
    // Built once on first call; the same static row is returned after that.
    static const PluginFunctionRow row = {3,
                                          "MirVel_DeleteMenu",
                                          "MirVel_DeleteMenu ( Name )",
                                          "Delete Menu dm MirVel Mir Vel|",
                                          "Deletes a menu.",
                                          "    Name = The name of the menu to delete.",
                                          1,
                                          1,
                                          kPluginFunctionFlagsMenu,
                                          DeleteMenuFunctionCallback};
    return row;
}

const PluginScriptStepRow& deleteMenuScriptStepRow() {
    // The step borrows its description from the function row, so both carry the same help.
    static const PluginScriptStepRow row = {5040, "MirVel Delete Menu",
                                            pluginStepDefinition({stepCalc("Name", "text", true)}),
                                            pluginFunctionDescription(deleteMenuFunctionRow()),
                                            DeleteMenuScriptStepCallback};
    return row;
}
