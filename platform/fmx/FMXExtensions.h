// The newer host functions (FileMaker 14 to 16), exported by the host library under these names.
// The plug-in never calls these declarations directly: it looks the names up in the host library at run
// time and exports forwarders of its own under the same names (bound with -Bsymbolic so that its own
// calls reach its forwarders, not the host library's functions).
#pragma once

#include "fmx/FMXInterface.h"

// FileMaker 14: binary streaming and fonts; 15: extended registration, session and file ids;
// 16: text bytes in an encoding and script steps.
extern "C" {
FMX_API fmx::BinaryData* FM_BinaryData_Constructor4(const fmx::Text& name, uint32_t* context, fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_BinaryData_AddBegin(fmx::BinaryData* object, const fmx::QuadChar& dataType, uint32_t* context,
                                            fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_BinaryData_AddAppend(fmx::BinaryData* object, uint32_t context, uint32_t amount,
                                             const void* buffer, fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_BinaryData_AddFinish(fmx::BinaryData* object, uint32_t context, fmx::ErrorRecord& err);
FMX_API uint16_t FM_Data_GetPostscriptFontID(const fmx::Data* object, const fmx::Text& fontPostscriptName,
                                             const fmx::ExprEnv& env, fmx::ErrorRecord& err);
FMX_API bool FM_Data_GetPostscriptFontInfo(const fmx::Data* object, uint16_t font, fmx::Text& fontPostscriptName,
                                           const fmx::ExprEnv& env, fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_ExprEnv_RegisterExternalFunctionEx(const fmx::QuadChar& pluginId, int16_t functionId,
                                                           const fmx::Text& functionName,
                                                           const fmx::Text& functionPrototype,
                                                           const fmx::Text& functionDescription, int16_t minArgs,
                                                           int16_t maxArgs, uint32_t typeFlags,
                                                           fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err);
FMX_API uint64_t FM_ExprEnv_SessionID(const fmx::ExprEnv* object, fmx::ErrorRecord& err);
FMX_API uint64_t FM_ExprEnv_FileID(const fmx::ExprEnv* object, fmx::ErrorRecord& err);
FMX_API uint32_t FM_Text_GetBytesEx(const fmx::Text* object, char* buffer, uint32_t buffersize, uint32_t position,
                                    uint32_t size, int32_t encoding, fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_ExprEnv_RegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                                   const fmx::Text& scriptStepName,
                                                   const fmx::Text& scriptStepDefinition,
                                                   const fmx::Text& scriptStepDescription, uint32_t compatibleOnFlags,
                                                   fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err);
FMX_API fmx::errcode FM_ExprEnv_UnRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                                     fmx::ErrorRecord& err);
}
