// The twelve newer host functions (FileMaker 14 to 16) as the host library implements them. Their
// exported names (FMXExtensions.h) resolve to these unless the host model withholds them.
//
// Withholding: each exported name is an indirect function (GNU ifunc) whose resolver consults the
// host model's withheld set at the moment the name is looked up. A withheld name resolves to null, so
// dlsym on the libFMWrapper.so handle answers null for it, as an older host's library lacking the
// name would. A program that linked against a name binds it once, when first called, and keeps that.
//
// Every function sets the error record's code to its answer (0 on success); a null object answers
// 960. The streamed container calls: the constructor takes a file name and begins an addition whose
// context it hands back; AddBegin begins an addition to a stream of the given type; AddAppend adds
// bytes to an addition; AddFinish ends it. An addition begun by the constructor becomes, from the file
// name's extension, a data stream "JPEG" (.jpg, .jpe, .jpeg), "GIFf" (.gif), "PNGf" (.png) or
// "FILE" (any other), a "MAIN" stream naming it, and an "FNAM" stream with the protocol "imagewin"
// or "filewin", an empty path and the file name. An unknown context answers 960; a stream type that
// exists already answers 12.
#pragma once

#include "HostApi.h"
#include "fmx/FMXExtensions.h"

namespace host::newer {

MVHOST_API fmx::BinaryData* binaryDataConstructor4(const fmx::Text& name, uint32_t* context, fmx::ErrorRecord& err);
MVHOST_API fmx::errcode binaryDataAddBegin(fmx::BinaryData* object, const fmx::QuadChar& dataType, uint32_t* context,
                                fmx::ErrorRecord& err);
MVHOST_API fmx::errcode binaryDataAddAppend(fmx::BinaryData* object, uint32_t context, uint32_t amount, const void* buffer,
                                 fmx::ErrorRecord& err);
MVHOST_API fmx::errcode binaryDataAddFinish(fmx::BinaryData* object, uint32_t context, fmx::ErrorRecord& err);
MVHOST_API uint16_t dataGetPostscriptFontID(const fmx::Data* object, const fmx::Text& fontPostscriptName, const fmx::ExprEnv& env,
                                 fmx::ErrorRecord& err);
MVHOST_API bool dataGetPostscriptFontInfo(const fmx::Data* object, uint16_t font, fmx::Text& fontPostscriptName,
                               const fmx::ExprEnv& env, fmx::ErrorRecord& err);
MVHOST_API fmx::errcode exprEnvRegisterExternalFunctionEx(const fmx::QuadChar& pluginId, int16_t functionId,
                                               const fmx::Text& functionName, const fmx::Text& functionPrototype,
                                               const fmx::Text& functionDescription, int16_t minArgs, int16_t maxArgs,
                                               uint32_t typeFlags, fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err);
MVHOST_API uint64_t exprEnvSessionID(const fmx::ExprEnv* object, fmx::ErrorRecord& err);
MVHOST_API uint64_t exprEnvFileID(const fmx::ExprEnv* object, fmx::ErrorRecord& err);
MVHOST_API uint32_t textGetBytesEx(const fmx::Text* object, char* buffer, uint32_t buffersize, uint32_t position, uint32_t size,
                        int32_t encoding, fmx::ErrorRecord& err);
MVHOST_API fmx::errcode exprEnvRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                       const fmx::Text& scriptStepName, const fmx::Text& scriptStepDefinition,
                                       const fmx::Text& scriptStepDescription, uint32_t compatibleOnFlags,
                                       fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err);
MVHOST_API fmx::errcode exprEnvUnRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId, fmx::ErrorRecord& err);

}  // namespace host::newer
