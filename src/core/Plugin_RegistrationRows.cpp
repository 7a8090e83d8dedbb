/*
 * Registers one function or script step row with the host and builds the texts it passes. A
 * function row takes one of three host calls. A constant row passes its name as both name and
 * prototype through the older call. A host before 15.0 gets the older call with the prototype.
 * Later hosts get the extended call, which also takes the keywords and the description. Each error
 * record is dropped, so only the returned code reaches the caller.
 */
#include "core/Plugin_RegistrationRows.h"

#include "core/Plugin_Extensions.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Main.h"

fmx::errcode pluginRegisterFunctionRow(const PluginFunctionRow& row, bool addHelp) {
    const fmx::QuadChar pluginID(kPluginID);
    const fmx::Text name = hostText(row.name);
    if (row.constant) {
        return fmx::ExprEnv::RegisterExternalFunction(pluginID, row.id, name, name, row.minArgs, row.maxArgs,
                                                      row.flags, row.callback);
    }
    const fmx::Text prototype = hostText(pluginFunctionPrototype(row, addHelp));
    if (!envIsFM_15_0_Plus()) {
        return fmx::ExprEnv::RegisterExternalFunction(pluginID, row.id, name, prototype, row.minArgs, row.maxArgs,
                                                      row.flags, row.callback);
    }
    const fmx::Text description = hostText(pluginFunctionDescription(row));
    fmx::ErrorRecord errorRecord;
    return FM_ExprEnv_RegisterExternalFunctionEx(pluginID, row.id, name, prototype, description, row.minArgs,
                                                 row.maxArgs, row.flags, row.callback, errorRecord);
}

fmx::errcode pluginRegisterScriptStepRow(const PluginScriptStepRow& row) {
    const fmx::QuadChar pluginID(kPluginID);
    fmx::ErrorRecord errorRecord;
    return FM_ExprEnv_RegisterScriptStep(pluginID, row.id, hostText(row.name), hostText(row.definition),
                                         hostText(row.description), kPluginScriptStepFlags, row.callback,
                                         errorRecord);
}

void pluginUnregisterScriptStepRow(const PluginScriptStepRow& row) {
    fmx::ErrorRecord errorRecord;
    FM_ExprEnv_UnRegisterScriptStep(fmx::QuadChar(kPluginID), row.id, errorRecord);
}

std::string pluginFunctionPrototype(const PluginFunctionRow& row, bool addHelp) {
    const std::string description = row.description != nullptr ? row.description : "";
    const std::string help = row.help != nullptr ? row.help : "";
    std::string prototype = row.prototype;
    if (!addHelp || (description.empty() && help.empty())) return prototype;
    prototype += "\r\n/* " + description;
    if (!description.empty() && !help.empty()) prototype += "\r\n";
    return prototype + help + " */";
}

std::string pluginFunctionDescription(const PluginFunctionRow& row) {
    // Null keywords or a null description count as empty, and the two are joined with no separator
    // added.
    return std::string(row.keywords != nullptr ? row.keywords : "") + (row.description != nullptr ? row.description : "");
}
