// The mouse and layout functions and their script steps: the last mouse button, the mouse
// coordinates on the screen or the layout, and the session's layout part heights.
#pragma once

#include <cstdint>

#include "core/Plugin_RegistrationRows.h"
#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class PluginVariables;
class QorVariable;
class QorVariableArray;

// Workers.
void GetMouseButtonImp(QorVariable& resultVar);
ucstring GetMouseCoordinatesImp(const fmx::ExprEnv& environment, PluginVariables* pluginVars,
                                QorVariableArray& params, QorVariable& resultVar);
ucstring SetLayoutPartHeightsImp(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& resultVar);

// Host callbacks.
fmx::errcode GetMouseButtonFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                            const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode GetMouseButtonScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                              const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode GetMouseCoordinatesFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                 const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode GetMouseCoordinatesScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                   const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode SetLayoutPartHeightsFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode SetLayoutPartHeightsScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                    const fmx::DataVect& inParams, fmx::Data& outResult);

// Registration rows (ids 9, 10, 14; steps 5080, 5090, 5120); the menu table places them among the
// menu rows.
const PluginFunctionRow& getMouseButtonFunctionRow();
const PluginFunctionRow& getMouseCoordinatesFunctionRow();
const PluginFunctionRow& setLayoutPartHeightsFunctionRow();
const PluginScriptStepRow& getMouseButtonScriptStepRow();
const PluginScriptStepRow& getMouseCoordinatesScriptStepRow();
const PluginScriptStepRow& setLayoutPartHeightsScriptStepRow();
