// The menu functions and their script steps: define menus from XML, JSON, quick text or a file, delete and list menus,
// show a menu, read back the last choice, its value and the menu's name, and switch error pop-ups.
//
// Each has a worker named after it with the suffix Imp, a function callback and a script-step
// callback that run the call envelope around it, and its registration rows.
#pragma once

#include <cstdint>
#include <span>

#include "core/Plugin_RegistrationRows.h"
#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

// These are only named here: every use below is a pointer or reference, so this header needs none
// of their definitions.
class PluginVariables;
class QorVariable;
class QorVariableArray;

// ---- Workers ------------------------------------------------------------------------------------
void defineXMLMenuImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
// Takes the same three arguments as defineXMLMenuImp and likewise returns nothing.
void defineJSONMenuImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
// Unlike the XML and JSON workers above it, this one returns a ucstring. Worker names also differ
// in the case of their first letter, so a search must match both spellings.
ucstring defineFileMenuImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
// One of exactly two workers that also take the calling ExprEnv, the other being ShowMenuImp; both
// return a ucstring.
ucstring DefineQuickMenuImp(const fmx::ExprEnv& environment, PluginVariables* pluginVars, QorVariableArray& params,
                            QorVariable& resultVar);
// From here through GetMenuValueImp each worker returns a ucstring, while ListMenusImp and
// PopupMenuErrorsImp return void.
ucstring DeleteMenuImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
ucstring GetMenuChoiceImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
ucstring GetMenuNameImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
ucstring GetMenuValueImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
void ListMenusImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
// Returns void, so anything it reports leaves only through resultVar or its other arguments.
void PopupMenuErrorsImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);
ucstring ShowMenuImp(const fmx::ExprEnv& environment, PluginVariables* pluginVars, QorVariableArray& params,
                     QorVariable& resultVar);

// ---- Host callbacks -------------------------------------------------------------------------------
fmx::errcode DefineXMLMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult);
// Every callback shares this signature: the host passes functionID, the environment and inParams,
// and the callback fills outResult and returns an fmx::errcode. The twenty-two callbacks give each
// worker one function and one script-step callback, in the worker order above.
fmx::errcode DefineXMLMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult);
// All callback names start in upper case, even where the worker, as with defineXMLMenuImp and
// defineJSONMenuImp, starts in lower case.
fmx::errcode DefineJSONMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult);
fmx::errcode DefineJSONMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult);
fmx::errcode DefineFileMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult);
fmx::errcode DefineFileMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult);
fmx::errcode DefineQuickMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult);
fmx::errcode DefineQuickMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                               fmx::Data& outResult);
fmx::errcode DeleteMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                        fmx::Data& outResult);
fmx::errcode DeleteMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                          fmx::Data& outResult);
// GetMenuChoice, GetMenuName and GetMenuValue each get their own pair of callbacks, matching their
// separate workers.
fmx::errcode GetMenuChoiceFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult);
fmx::errcode GetMenuChoiceScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult);
fmx::errcode GetMenuNameFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult);
fmx::errcode GetMenuNameScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult);
fmx::errcode GetMenuValueFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                          fmx::Data& outResult);
fmx::errcode GetMenuValueScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult);
fmx::errcode ListMenusFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult);
fmx::errcode ListMenusScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult);
fmx::errcode PopupMenuErrorsFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult);
fmx::errcode PopupMenuErrorsScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                               fmx::Data& outResult);
fmx::errcode ShowMenuFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                      fmx::Data& outResult);
fmx::errcode ShowMenuScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                        fmx::Data& outResult);

// ---- Registration rows ----------------------------------------------------------------------------
const PluginFunctionRow& defineXMLMenuFunctionRow();
// Each getter returns a const reference, so its row must outlive the call. The getters come in
// function and script-step pairs, in the same order as the callbacks.
const PluginScriptStepRow& defineXMLMenuScriptStepRow();
const PluginFunctionRow& defineJSONMenuFunctionRow();
const PluginScriptStepRow& defineJSONMenuScriptStepRow();
const PluginFunctionRow& defineFileMenuFunctionRow();
const PluginScriptStepRow& defineFileMenuScriptStepRow();
const PluginFunctionRow& defineQuickMenuFunctionRow();
const PluginScriptStepRow& defineQuickMenuScriptStepRow();
// The delete rows begin the alphabetical part of both registration lists.
const PluginFunctionRow& deleteMenuFunctionRow();
const PluginScriptStepRow& deleteMenuScriptStepRow();
const PluginFunctionRow& getMenuChoiceFunctionRow();
const PluginScriptStepRow& getMenuChoiceScriptStepRow();
const PluginFunctionRow& getMenuNameFunctionRow();
const PluginScriptStepRow& getMenuNameScriptStepRow();
const PluginFunctionRow& getMenuValueFunctionRow();
const PluginScriptStepRow& getMenuValueScriptStepRow();
const PluginFunctionRow& listMenusFunctionRow();
const PluginScriptStepRow& listMenusScriptStepRow();
const PluginFunctionRow& popupMenuErrorsFunctionRow();
const PluginScriptStepRow& popupMenuErrorsScriptStepRow();
const PluginFunctionRow& showMenuFunctionRow();
// The showMenu rows come last in both registration lists.
const PluginScriptStepRow& showMenuScriptStepRow();

// The menu, mouse and layout rows in registration order.
std::span<const PluginFunctionRow> menuFunctionRows();
// Matches menuFunctionRows position by position. Both lists hold fourteen rows, including mouse
// and layout rows not declared in this header. They put the XML, File, JSON and Quick define rows
// first and the rest in alphabetical order, which differs from this header's order.
std::span<const PluginScriptStepRow> menuScriptStepRows();
