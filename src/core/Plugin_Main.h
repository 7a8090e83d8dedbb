// The plug-in's lifecycle and the envelope every registered callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"

class PluginVariables;
class QorVariable;
class QorVariableArray;

// The API version a successful start-up answers, and the plug-in's four-character id.
constexpr int16_t kPluginAPIVersion = 57;
extern const char* const kPluginID;  // "Qorv"

// Start-up, shutdown and the preferences message assemble every subsystem: the plug-in's top
// (src/plugin) defines them.
int16_t pluginInit(int16_t fmAPIVersion, uint8_t fmProduct, const ucstring& fmVersionStr);
void pluginShutdown();
// Shows the configuration dialog at the tab; answers why it was not shown (this host kind, or a menu
// or configuration dialog open, inside which host code called), else empty.
ucstring pluginAppPrefs(const ucstring& showTab);

// Registration of the plug-in's external functions and (on FileMaker 16 and later) script steps over
// every subsystem's rows, also defined by the plug-in's top. The tables are registered in a fixed
// order and registration stops at the first host error, leaving the rows before it registered: 0 when
// every row was registered, else the host's error for the first row that failed. Without the plug-in
// configuration lock or the preference object nothing is registered and the answer is
// kPluginRegisteredNothing, so that start-up does not report success.
int16_t pluginRegisterFunctions();
void pluginUnregisterFunctions();
int16_t pluginRegisterScriptSteps();
void pluginUnregisterScriptSteps();
// After the "AddHelp" preference changed: the functions unregistered and registered again.
void pluginReregisterFunctionsForAddHelp();

// Host error "Cannot load the plug-in or the plug-in is not a valid plug-in".
constexpr int16_t kPluginRegisteredNothing = 1550;

void pluginFMIdle(uint8_t idleLevel, uint64_t sessionID);
void pluginFMSessionShutdown(uint64_t sessionID);
void pluginFMFileShutdown(uint64_t sessionID, uint64_t fileID);

// Call prologue: the caller's session record, preferences reloaded when due, host parameters
// converted in order. Answers an error text, empty on success; nothing stays locked.
ucstring functionBegin(PluginVariables** outPluginVars, const fmx::ExprEnv& fmEnv, const fmx::DataVect& inParams,
                       QorVariableArray* outParams);
// Sets the callback's result as the host's value by its kind.
void functionEnd(const QorVariable& inResult, fmx::Data& outResult, const fmx::DataVect& inParams);
// Sets an error text as the host's text result (script steps).
void functionEndError(const ucstring& errorStr, fmx::Data& outResult, const fmx::DataVect& inParams);

// A callback's worker: reads the named parameters, leaves its answer in result and answers an
// error text, empty on success.
using PluginWorker = std::function<ucstring(PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result)>;

// What a callback asks the prologue for. The caller's session record is fetched (and created) in
// every case; only a callback that asks for it hands it to its worker, the others pass null. A
// callback that asks for no parameters gets an empty array.
enum class PluginPrologueAsks { RecordAndParameters, ParametersOnly, Nothing };

// The shape of every external function: prologue, parameters named by position, worker, result.
// `functionName` is the function's name without "MirVel_"; failures answer "ERROR: name: text".
// A null parameter name leaves its position unnamed.
fmx::errcode runFunctionCallback(const char* sourceFile, const char* functionName, const fmx::ExprEnv& environment,
                                 const fmx::DataVect& inParams, fmx::Data& outResult,
                                 std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker,
                                 PluginPrologueAsks asks = PluginPrologueAsks::RecordAndParameters);

// The shape of every script step; `stepLabel` is the step's name without "MirVel ".
// Failures answer "Mir Vel label: text" with host error 1552.
fmx::errcode runScriptStepCallback(const char* sourceFile, const char* stepLabel, const fmx::ExprEnv& environment,
                                   const fmx::DataVect& inParams, fmx::Data& outResult,
                                   std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker);

// A worker that sets the host's result itself (file reading, container import): the callback sets the
// result only for an error.
using PluginHostResultWorker =
    std::function<ucstring(PluginVariables* pluginVars, QorVariableArray& params, fmx::Data& outResult)>;
fmx::errcode runHostResultFunctionCallback(const char* sourceFile, const char* functionName, const fmx::ExprEnv& environment,
                                 const fmx::DataVect& inParams, fmx::Data& outResult,
                                 std::initializer_list<const wchar_t*> parameterNames,
                                 const PluginHostResultWorker& worker);
fmx::errcode runHostResultScriptStepCallback(const char* sourceFile, const char* stepLabel, const fmx::ExprEnv& environment,
                                   const fmx::DataVect& inParams, fmx::Data& outResult,
                                   std::initializer_list<const wchar_t*> parameterNames,
                                   const PluginHostResultWorker& worker);

constexpr fmx::errcode kScriptStepFailed = 1552;

// A callback's catch-all: writes the text to the log, naming the source file, and sets it as the
// host's result; a failure to set it is dropped.
void answerUnhandledException(const char* sourceFile, const char* text, fmx::Data& outResult);
