// The core's own functions and steps: the version, the auto-update number and the mouse-button
// constants, with their registration rows.
#pragma once

#include <cstdint>
#include <span>

#include "core/Plugin_RegistrationRows.h"
#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class PluginVariables;
class QorVariable;
class QorVariableArray;

extern const char* const kPluginVersionText;      // "Mir Vel v.2.0.0 (Qor Core v.5.5.2.6)"
extern const char* const kPluginVersionString;    // "2.0.0"
extern const char* const kPluginCoreVersionString;  // "5.5.2.6"

// Switches the debug log on under the plug-in's name and versions ("Mir Vel", "2.0.0", "5.5.2.6"),
// or off.
void setPluginDebugMode(bool on);

// The version parts each written as two digits: "02000000".
std::string pluginAutoUpdateNumber();

// Workers. VersionCallback: "ABOUT" and "CONFIGURE" open the configuration dialog, "SET" and "GET"
// reach the preferences, "AUTO UPDATE" and "AUTOUPDATE" answer the auto-update number, "JSON" the
// lines of a JSON text read as values; every other option answers the version text.
ucstring VersionCallback(PluginVariables* pluginVars, const fmx::ExprEnv& environment, QorVariableArray& params,
                         QorVariable& resultVar);
void VersionAutoUpdateCallback(QorVariable& resultVar);
// Options "SET" and "GET" (names "PrefName", "PrefValue") set and read preferences under the plug-in
// configuration lock; any other option opens the configuration dialog at the tab it names. Preference
// names holding '=', '?', CR or LF, or empty, are refused; password values never reach the log.
ucstring ConfigureCallback(const fmx::ExprEnv& environment, QorVariableArray& params, QorVariable& resultVar);

// Host callbacks.
fmx::errcode VersionFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                     const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode VersionAutoUpdateFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                               const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode ConfigureFunctionCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                       const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode SetConfigureOptionScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode GetConfigureOptionScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                  const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode ShowConfigureDialogScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                                   const fmx::DataVect& inParams, fmx::Data& outResult);
// Mouse-button numbers by function id, without the envelope's prologue: 1020 left (1), 1021 right
// (2), 1022 third (3).
fmx::errcode PluginConstantCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                    const fmx::DataVect& inParams, fmx::Data& outResult);
fmx::errcode VersionScriptStepCallback(int16_t functionID, const fmx::ExprEnv& environment,
                                       const fmx::DataVect& inParams, fmx::Data& outResult);

// Registration rows of the core, in registration order.
std::span<const PluginFunctionRow> coreFunctionRows();
std::span<const PluginScriptStepRow> coreScriptStepRows();
