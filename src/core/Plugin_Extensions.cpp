/*
 * Binds optional host functions at start-up and exports forwarders under the same C names. Each
 * forwarder calls the bound host function when its slot is set, and otherwise answers a fixed
 * value: null, false, 0 or kFMXExtensionUnbound. loadFMXAPIExtensions looks up each name in the
 * already-loaded host library, in nested host-version tiers. unloadFMXAPIExtensions resets every
 * slot to null.
 */
#include "core/Plugin_Extensions.h"

#include <dlfcn.h>

#include "core/Plugin_HostVersion.h"

// The module dlopen looks up. With RTLD_NOLOAD, the host must already have it loaded.
const char* const kFMXHostLibraryName = "libFMWrapper.so";

namespace {

// Empty when the module loads; written only while start-up binds, before any callback is registered.
struct ExtensionTable {
    // Each slot has the exact type of the exported forwarder of the same name, so a bound pointer
    // takes the forwarder's own arguments unchanged.
    decltype(&FM_BinaryData_Constructor4) binaryDataConstructor4 = nullptr;
    decltype(&FM_BinaryData_AddBegin) binaryDataAddBegin = nullptr;
    decltype(&FM_BinaryData_AddAppend) binaryDataAddAppend = nullptr;
    decltype(&FM_BinaryData_AddFinish) binaryDataAddFinish = nullptr;
    decltype(&FM_Data_GetPostscriptFontID) dataGetPostscriptFontID = nullptr;
    decltype(&FM_Data_GetPostscriptFontInfo) dataGetPostscriptFontInfo = nullptr;
    decltype(&FM_ExprEnv_RegisterExternalFunctionEx) exprEnvRegisterExternalFunctionEx = nullptr;
    decltype(&FM_ExprEnv_SessionID) exprEnvSessionID = nullptr;
    decltype(&FM_ExprEnv_FileID) exprEnvFileID = nullptr;
    decltype(&FM_Text_GetBytesEx) textGetBytesEx = nullptr;
    decltype(&FM_ExprEnv_RegisterScriptStep) exprEnvRegisterScriptStep = nullptr;
    decltype(&FM_ExprEnv_UnRegisterScriptStep) exprEnvUnRegisterScriptStep = nullptr;
};

// One table for the whole process, which every forwarder reads without a lock.
ExtensionTable gExtensions;

// dlsym answers null for a name the library lacks, which leaves the slot null and its forwarder on
// its fallback. Binding again overwrites the slot.
template <class FunctionPointer>
void bind(void* hostLibrary, const char* name, FunctionPointer& slot) {
    slot = reinterpret_cast<FunctionPointer>(dlsym(hostLibrary, name));
}

}  // namespace

// Binds six binary-data and font functions. Each slot is bound on its own, so one missing name
// does not stop the others.
void loadFM14Extensions(void* hostLibrary) {
    bind(hostLibrary, "FM_BinaryData_Constructor4", gExtensions.binaryDataConstructor4);
    bind(hostLibrary, "FM_BinaryData_AddBegin", gExtensions.binaryDataAddBegin);
    bind(hostLibrary, "FM_BinaryData_AddAppend", gExtensions.binaryDataAddAppend);
    bind(hostLibrary, "FM_BinaryData_AddFinish", gExtensions.binaryDataAddFinish);
    bind(hostLibrary, "FM_Data_GetPostscriptFontID", gExtensions.dataGetPostscriptFontID);
    bind(hostLibrary, "FM_Data_GetPostscriptFontInfo", gExtensions.dataGetPostscriptFontInfo);
}

// Binds the extended function registration and the session and file identifiers.
void loadFM15Extensions(void* hostLibrary) {
    bind(hostLibrary, "FM_ExprEnv_RegisterExternalFunctionEx", gExtensions.exprEnvRegisterExternalFunctionEx);
    bind(hostLibrary, "FM_ExprEnv_SessionID", gExtensions.exprEnvSessionID);
    bind(hostLibrary, "FM_ExprEnv_FileID", gExtensions.exprEnvFileID);
}

// Binds the extended text-bytes call and script-step registration and removal.
void loadFM16Extensions(void* hostLibrary) {
    bind(hostLibrary, "FM_Text_GetBytesEx", gExtensions.textGetBytesEx);
    bind(hostLibrary, "FM_ExprEnv_RegisterScriptStep", gExtensions.exprEnvRegisterScriptStep);
    bind(hostLibrary, "FM_ExprEnv_UnRegisterScriptStep", gExtensions.exprEnvUnRegisterScriptStep);
}

void loadFMXAPIExtensions() {
    // When this host-version test fails, nothing is bound and every forwarder keeps its fallback.
    if (!envIsFM_11_0_Plus()) return;
    // The host library's own definitions, never the forwarders of the same names: looked up on its
    // handle, which also keeps a plain call from binding to the wrong module.
    void* hostLibrary = dlopen(kFMXHostLibraryName, RTLD_LAZY | RTLD_NOLOAD);
    // RTLD_NOLOAD answers null when the library is not already loaded; the table then stays as it
    // was.
    if (hostLibrary == nullptr) return;
    // The tiers nest: the 16 set is bound only when the 14 and 15 tests also pass.
    if (envIsFM_14_0_Plus()) {
        loadFM14Extensions(hostLibrary);
        if (envIsFM_15_0_Plus()) {
            loadFM15Extensions(hostLibrary);
            if (envIsFM_16_0_Plus()) loadFM16Extensions(hostLibrary);
        }
    }
    dlclose(hostLibrary);  // balances the look-up; the host keeps its library loaded
}

// Resets every slot to null, so afterwards each forwarder answers its fallback again.
void unloadFMXAPIExtensions() { gExtensions = ExtensionTable(); }

// ---- The exported forwarders --------------------------------------------------------------------

extern "C" {

FMX_API fmx::BinaryData* FM_BinaryData_Constructor4(const fmx::Text& name, uint32_t* context, fmx::ErrorRecord& err) {
    // Each forwarder checks its slot on every call; this one answers null when unbound.
    if (gExtensions.binaryDataConstructor4 == nullptr) return nullptr;
    return gExtensions.binaryDataConstructor4(name, context, err);
}

FMX_API fmx::errcode FM_BinaryData_AddBegin(fmx::BinaryData* object, const fmx::QuadChar& dataType, uint32_t* context,
                                            fmx::ErrorRecord& err) {
    // The errcode forwarders answer kFMXExtensionUnbound when unbound, without calling into the
    // host or touching err.
    if (gExtensions.binaryDataAddBegin == nullptr) return kFMXExtensionUnbound;
    return gExtensions.binaryDataAddBegin(object, dataType, context, err);
}

FMX_API fmx::errcode FM_BinaryData_AddAppend(fmx::BinaryData* object, uint32_t context, uint32_t amount,
                                             const void* buffer, fmx::ErrorRecord& err) {
    if (gExtensions.binaryDataAddAppend == nullptr) return kFMXExtensionUnbound;
    return gExtensions.binaryDataAddAppend(object, context, amount, buffer, err);
}

FMX_API fmx::errcode FM_BinaryData_AddFinish(fmx::BinaryData* object, uint32_t context, fmx::ErrorRecord& err) {
    if (gExtensions.binaryDataAddFinish == nullptr) return kFMXExtensionUnbound;
    return gExtensions.binaryDataAddFinish(object, context, err);
}

FMX_API uint16_t FM_Data_GetPostscriptFontID(const fmx::Data* object, const fmx::Text& fontPostscriptName,
                                             const fmx::ExprEnv& env, fmx::ErrorRecord& err) {
    // Answers 0 when unbound.
    if (gExtensions.dataGetPostscriptFontID == nullptr) return 0;
    return gExtensions.dataGetPostscriptFontID(object, fontPostscriptName, env, err);
}

FMX_API bool FM_Data_GetPostscriptFontInfo(const fmx::Data* object, uint16_t font, fmx::Text& fontPostscriptName,
                                           const fmx::ExprEnv& env, fmx::ErrorRecord& err) {
    // Answers false when unbound, leaving fontPostscriptName as given.
    if (gExtensions.dataGetPostscriptFontInfo == nullptr) return false;
    return gExtensions.dataGetPostscriptFontInfo(object, font, fontPostscriptName, env, err);
}

FMX_API fmx::errcode FM_ExprEnv_RegisterExternalFunctionEx(const fmx::QuadChar& pluginId, int16_t functionId,
                                                           const fmx::Text& functionName,
                                                           const fmx::Text& functionPrototype,
                                                           const fmx::Text& functionDescription, int16_t minArgs,
                                                           int16_t maxArgs, uint32_t typeFlags,
                                                           fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err) {
    if (gExtensions.exprEnvRegisterExternalFunctionEx == nullptr) return kFMXExtensionUnbound;
    return gExtensions.exprEnvRegisterExternalFunctionEx(pluginId, functionId, functionName, functionPrototype,
                                                         functionDescription, minArgs, maxArgs, typeFlags, funcPtr,
                                                         err);
}

FMX_API uint64_t FM_ExprEnv_SessionID(const fmx::ExprEnv* object, fmx::ErrorRecord& err) {
    // Answers 0 when unbound, as does the file-identifier forwarder below.
    if (gExtensions.exprEnvSessionID == nullptr) return 0;
    return gExtensions.exprEnvSessionID(object, err);
}

FMX_API uint64_t FM_ExprEnv_FileID(const fmx::ExprEnv* object, fmx::ErrorRecord& err) {
    if (gExtensions.exprEnvFileID == nullptr) return 0;
    return gExtensions.exprEnvFileID(object, err);
}

FMX_API uint32_t FM_Text_GetBytesEx(const fmx::Text* object, char* buffer, uint32_t buffersize, uint32_t position,
                                    uint32_t size, int32_t encoding, fmx::ErrorRecord& err) {
    // Answers 0 bytes when unbound, leaving buffer untouched.
    if (gExtensions.textGetBytesEx == nullptr) return 0;
    return gExtensions.textGetBytesEx(object, buffer, buffersize, position, size, encoding, err);
}

FMX_API fmx::errcode FM_ExprEnv_RegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                                   const fmx::Text& scriptStepName,
                                                   const fmx::Text& scriptStepDefinition,
                                                   const fmx::Text& scriptStepDescription, uint32_t compatibleOnFlags,
                                                   fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err) {
    if (gExtensions.exprEnvRegisterScriptStep == nullptr) return kFMXExtensionUnbound;
    return gExtensions.exprEnvRegisterScriptStep(pluginId, scriptStepId, scriptStepName, scriptStepDefinition,
                                                 scriptStepDescription, compatibleOnFlags, funcPtr, err);
}

FMX_API fmx::errcode FM_ExprEnv_UnRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                                     fmx::ErrorRecord& err) {
    if (gExtensions.exprEnvUnRegisterScriptStep == nullptr) return kFMXExtensionUnbound;
    return gExtensions.exprEnvUnRegisterScriptStep(pluginId, scriptStepId, err);
}

}  // extern "C"
