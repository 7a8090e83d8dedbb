// The registration rows of external functions and script steps, which each subsystem keeps for its
// own, and the registration of one row with the host.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "fmx/FMXInterface.h"

// Function flags and step flags as the host reads them.
constexpr uint32_t kPluginFunctionFlagsMenu = 0xFF00;
constexpr uint32_t kPluginFunctionFlagsCore = 0xFF01;
constexpr uint32_t kPluginFunctionFlagsConstant = 0x0001;
constexpr uint32_t kPluginScriptStepFlags = 0xFF007E;
constexpr int16_t kPluginNoParameterLimit = -1;

// One external function. Texts are UTF-8 program literals; `help` holds its lines joined by CR LF.
// A constant is registered under its name alone with the older host call, whatever the host.
struct PluginFunctionRow {
    int16_t id;
    const char* name;
    const char* prototype;
    const char* keywords;  // ends with a vertical bar
    const char* description;
    const char* help;
    int16_t minArgs;
    int16_t maxArgs;
    uint32_t flags;
    fmx::ExtPluginType callback;
    bool constant = false;
};

// One script step; `description` is the keywords, a vertical bar and the description, as one text
// (pluginFunctionDescription of the step's function, where it has one).
struct PluginScriptStepRow {
    int16_t id;
    const char* name;
    std::string definition;
    std::string description;
    fmx::ExtPluginType callback;
};

// One row with the host: a function with its description on FileMaker 15 and later, a step with the
// step flags. Answer the host's error, 0 on success.
fmx::errcode pluginRegisterFunctionRow(const PluginFunctionRow& row, bool addHelp);
fmx::errcode pluginRegisterScriptStepRow(const PluginScriptStepRow& row);
void pluginUnregisterScriptStepRow(const PluginScriptStepRow& row);

// The prototype as registered: with `addHelp` and a description or help, the prototype, CR LF, "/* ",
// the description, CR LF when both are given, the help and " */".
std::string pluginFunctionPrototype(const PluginFunctionRow& row, bool addHelp);
// The description text of the FileMaker 15 registration: the keywords followed by the description.
std::string pluginFunctionDescription(const PluginFunctionRow& row);
