/*
 * Implements the newer host functions behind the exported names. Each checks its pointer
 * arguments, works on the object's inner state or through the HostModel singleton, and writes its
 * answer code into the error record before returning. A streamed container is built through the
 * additions map on its BinaryData::Impl. The constructor or AddBegin opens an entry under a fresh
 * context, AddAppend grows that entry's bytes, and AddFinish removes it and turns it into streams.
 * The two registration calls fill a Registration and mark it extended before the model takes it.
 */
#include "HostNewerFunctions.h"

#include <algorithm>

#include "HostErrors.h"
#include "HostFileNameStream.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostText.h"
#include "HostUtf.h"

namespace host::newer {

namespace {

// Stores the code in the record and returns the value, so each exit is one expression. The
// two-argument overload below answers the code itself.
template <typename T>
T answer(fmx::ErrorRecord& err, fmx::errcode code, T value) {
    err.code = code;
    return value;
}

fmx::errcode answer(fmx::ErrorRecord& err, fmx::errcode code) { return answer(err, code, code); }

// Contexts count up per object from nextContext's starting value of 1. A new object's first
// addition gets 1 and its next gets 2, so a context is unique only within its own object.
uint32_t beginAddition(fmx::BinaryData& object, bool derive, const fmx::QuadChar& type) {
    auto& impl = *object.impl();
    const uint32_t context = impl.nextContext++;
    impl.additions[context] = {derive, type, {}};
    return context;
}

// The entry is taken by value, so setting extended here touches only this copy.
fmx::errcode registerEntry(Registration entry, fmx::ErrorRecord& err) {
    entry.extended = true;
    return answer(err, HostModel::instance().registerEntry(entry));
}

}  // namespace

// This call never fails and may be given a null context. The addition is still begun in that case,
// but the caller has no context with which to reach it. The derive addition gets the default
// QuadChar of four spaces, because its stream types are chosen from the file name when it
// finishes.
fmx::BinaryData* binaryDataConstructor4(const fmx::Text& name, uint32_t* context, fmx::ErrorRecord& err) {
    auto* object = new fmx::BinaryData;
    object->impl()->fileName = units(name);
    const uint32_t begun = beginAddition(*object, true, fmx::QuadChar());
    if (context) *context = begun;
    return answer(err, kNoError, object);
}

fmx::errcode binaryDataAddBegin(fmx::BinaryData* object, const fmx::QuadChar& dataType, uint32_t* context,
                                fmx::ErrorRecord& err) {
    // Unlike the constructor, AddBegin needs a context pointer, since the caller could not use the
    // addition without one.
    if (object == nullptr || context == nullptr) return answer(err, kParameterInvalid);
    *context = beginAddition(*object, false, dataType);
    return answer(err, kNoError);
}

fmx::errcode binaryDataAddAppend(fmx::BinaryData* object, uint32_t context, uint32_t amount, const void* buffer,
                                 fmx::ErrorRecord& err) {
    // A null buffer is accepted only together with an amount of 0. An amount of 0 on a known
    // context succeeds and changes nothing.
    if (object == nullptr || (buffer == nullptr && amount > 0)) return answer(err, kParameterInvalid);
    auto found = object->impl()->additions.find(context);
    if (found == object->impl()->additions.end()) return answer(err, kParameterInvalid);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (amount > 0) found->second.bytes.append(bytes, amount);
    return answer(err, kNoError);
}

fmx::errcode binaryDataAddFinish(fmx::BinaryData* object, uint32_t context, fmx::ErrorRecord& err) {
    if (object == nullptr) return answer(err, kParameterInvalid);
    auto& additions = object->impl()->additions;
    auto found = additions.find(context);
    if (found == additions.end()) return answer(err, kParameterInvalid);
    // The addition is moved out and erased before any stream is made. The context is therefore
    // closed even when deriving or adding fails, and a second AddFinish with it answers
    // kParameterInvalid.
    fmx::BinaryData::Impl::Addition addition = std::move(found->second);
    additions.erase(found);
    if (addition.derive) return answer(err, deriveContainerStreams(*object, std::move(addition.bytes)));
    return answer(err, addStream(*object, addition.type, std::move(addition.bytes)));
}

// The object and environment are not used. The answer code is kNoError whatever id the model
// returns for the name.
uint16_t dataGetPostscriptFontID(const fmx::Data* /*object*/, const fmx::Text& fontPostscriptName,
                                 const fmx::ExprEnv& /*env*/, fmx::ErrorRecord& err) {
    return answer(err, kNoError, HostModel::instance().fontId(utf8FromText(fontPostscriptName)));
}

bool dataGetPostscriptFontInfo(const fmx::Data* /*object*/, uint16_t font, fmx::Text& fontPostscriptName,
                               const fmx::ExprEnv& /*env*/, fmx::ErrorRecord& err) {
    const auto name = HostModel::instance().fontName(font);
    // When the model knows no name for the id, the call answers kParameterInvalid and false, and
    // fontPostscriptName is left as it was.
    if (!name) return answer(err, kParameterInvalid, false);
    fontPostscriptName = textFromUtf8(*name);
    return answer(err, kNoError, true);
}

fmx::errcode exprEnvRegisterExternalFunctionEx(const fmx::QuadChar& pluginId, int16_t functionId,
                                               const fmx::Text& functionName, const fmx::Text& functionPrototype,
                                               const fmx::Text& functionDescription, int16_t minArgs, int16_t maxArgs,
                                               uint32_t typeFlags, fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err) {
    Registration entry;
    entry.kind = RegistrationKind::Function;
    entry.pluginId = pluginIdText(pluginId);
    entry.id = functionId;
    entry.name = utf8FromText(functionName);
    entry.prototype = utf8FromText(functionPrototype);
    entry.description = utf8FromText(functionDescription);
    entry.minArgs = minArgs;
    entry.maxArgs = maxArgs;
    entry.flags = typeFlags;
    entry.callback = funcPtr;
    return registerEntry(entry, err);
}

uint64_t exprEnvSessionID(const fmx::ExprEnv* object, fmx::ErrorRecord& err) {
    // A null environment answers 0. Otherwise the answer is whatever the Impl holds, which is 0 by
    // default until something sets it.
    if (object == nullptr) return answer<uint64_t>(err, kParameterInvalid, 0);
    return answer(err, kNoError, object->impl()->session);
}

uint64_t exprEnvFileID(const fmx::ExprEnv* object, fmx::ErrorRecord& err) {
    if (object == nullptr) return answer<uint64_t>(err, kParameterInvalid, 0);
    return answer(err, kNoError, object->impl()->fileId);
}

uint32_t textGetBytesEx(const fmx::Text* object, char* buffer, uint32_t buffersize, uint32_t position, uint32_t size,
                        int32_t encoding, fmx::ErrorRecord& err) {
    if (object == nullptr) return answer<uint32_t>(err, kParameterInvalid, 0);
    // A non-null text always answers kNoError. The byte count, and how the buffer, position, size
    // and encoding are handled, come from writeTextBytes.
    return answer(err, kNoError, writeTextBytes(*object, buffer, buffersize, position, size, encoding));
}

fmx::errcode exprEnvRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId,
                                       const fmx::Text& scriptStepName, const fmx::Text& scriptStepDefinition,
                                       const fmx::Text& scriptStepDescription, uint32_t compatibleOnFlags,
                                       fmx::ExtPluginType funcPtr, fmx::ErrorRecord& err) {
    Registration entry;
    entry.kind = RegistrationKind::ScriptStep;
    entry.pluginId = pluginIdText(pluginId);
    entry.id = scriptStepId;
    entry.name = utf8FromText(scriptStepName);
    entry.prototype = utf8FromText(scriptStepDefinition);
    entry.description = utf8FromText(scriptStepDescription);
    // Script steps have no argument counts, so 0 and -1 fill the fields that the shared
    // Registration shape needs.
    entry.minArgs = 0;
    entry.maxArgs = -1;
    entry.flags = compatibleOnFlags;
    entry.callback = funcPtr;
    return registerEntry(entry, err);
}

fmx::errcode exprEnvUnRegisterScriptStep(const fmx::QuadChar& pluginId, int16_t scriptStepId, fmx::ErrorRecord& err) {
    // Nothing is checked here. The answer is whatever code the model returns for this kind, plugin
    // id and step id.
    return answer(err, HostModel::instance().unregisterEntry(RegistrationKind::ScriptStep, pluginIdText(pluginId),
                                                             scriptStepId));
}

}  // namespace host::newer
