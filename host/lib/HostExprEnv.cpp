/*
 * Passes plug-in requests on to host parts: Evaluate goes to the calculation evaluator,
 * ExecuteFileSQL goes to executeFileSql, and function registration goes to the HostModel registry.
 * fillEnvironment stamps an environment with the model's current session and file. Evaluate
 * records every evaluation in the model, using the stamped session when the environment was filled
 * and the model's current session otherwise.
 */
#include "CalcEvaluator.h"
#include "HostModel.h"
#include "HostObjects.h"
#include "HostSql.h"
#include "HostUtf.h"

namespace host {

// The four characters are copied as they are, zero bytes included.
std::string pluginIdText(const fmx::QuadChar& id) { return {id[0], id[1], id[2], id[3]}; }

void fillEnvironment(fmx::ExprEnv& environment) {
    HostModel& model = HostModel::instance();
    environment.impl()->filled = true;
    environment.impl()->session = model.currentSession();
    environment.impl()->fileId = model.currentFileId();
}

}  // namespace host

namespace fmx {

ExprEnv::ExprEnv() : impl_(new Impl) {}
ExprEnv::~ExprEnv() { delete impl_; }

errcode ExprEnv::Evaluate(const Text& expression, Data& result) const {
    host::calc::CalcError error;
    Data value;
    const errcode code = host::calc::evaluate(host::units(expression), value, error);
    // On failure the result is reset to an empty Data, so a partly computed value is never handed
    // back.
    result = code == 0 ? value : Data();
    host::HostModel& model = host::HostModel::instance();
    // The result text is recorded only on success; a failed evaluation records an empty text with
    // its code.
    model.recordEvaluation({host::utf8FromText(expression), code, code == 0 ? host::utf8FromText(value.GetAsText()) : "",
                            impl_->filled ? impl_->session : model.currentSession()});
    return code;
}

errcode ExprEnv::ExecuteFileSQL(const Text& expression, const Text& fileName, const DataVect& parameters,
                                RowVect& result) const {
    return host::executeFileSql(expression, fileName, parameters, result);
}

errcode ExprEnv::RegisterExternalFunction(const QuadChar& pluginId, int16_t functionId, const Text& functionName,
                                          const Text& functionPrototype, int16_t minArgs, int16_t maxArgs,
                                          uint32_t typeFlags, ExtPluginType funcPtr) {
    // Builds the registration record; registerEntry decides what its answer is for a duplicate or
    // invalid entry.
    host::Registration entry;
    entry.kind = host::RegistrationKind::Function;
    entry.pluginId = host::pluginIdText(pluginId);
    entry.id = functionId;
    entry.name = host::utf8FromText(functionName);
    entry.prototype = host::utf8FromText(functionPrototype);
    entry.minArgs = minArgs;
    entry.maxArgs = maxArgs;
    entry.flags = typeFlags;
    entry.callback = funcPtr;
    return host::HostModel::instance().registerEntry(entry);
}

errcode ExprEnv::UnRegisterExternalFunction(const QuadChar& pluginId, int16_t functionId) {
    return host::HostModel::instance().unregisterEntry(host::RegistrationKind::Function, host::pluginIdText(pluginId),
                                                       functionId);
}

}  // namespace fmx
