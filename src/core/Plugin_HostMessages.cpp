// Idle, session and file messages, after the glue has unpacked them. Start-up, shutdown and the
// preferences message belong to the plug-in's top (src/plugin), which assembles every subsystem.
#include "core/Plugin_Main.h"

#include "core/Plugin_Config.h"
#include "core/Plugin_Glue.h"
#include "core/Plugin_SQL.h"
#include "core/Plugin_Scripts.h"
#include "core/Plugin_HostVersion.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Debug.h"

const char* const kPluginID = "Qorv";

void pluginFMIdle(uint8_t idleLevel, uint64_t) {
    fmx::ExprEnv environment;
    if (idleLevel > 3) return;
    processFMPScripts(true, 0, 0);
    const FMX_ExternCallStruct* call = gFMX_ExternCallPtr;
    if (call != nullptr && call->cEnvironment != nullptr && call->cEnvironment(&environment) == 0)
        sqlProcessQueue(environment);
}

void pluginFMSessionShutdown(uint64_t sessionID) { pluginVariablesCleanup(sessionID); }

void pluginFMFileShutdown(uint64_t, uint64_t) {}
