/*
 * Reads a callback's parameters by name from a QorVariableArray. Each reader looks the name up
 * through named, then converts the variable it finds to text, boolean, integer or lines.
 */
#include "core/Plugin_NamedParameters.h"

#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

const QorVariable* named(const QorVariableArray& params, const wchar_t* name) {
    QorVariableArray::const_iterator found;
    return params.variableWithName(name, found) ? &*found : nullptr;
}

}  // namespace

ucstring namedTextParameter(const QorVariableArray& params, const wchar_t* name) {
    const QorVariable* parameter = named(params, name);
    // Multi-line values are joined with CR.
    return parameter != nullptr ? parameter->variableAsString(StringLineEndingTypeCR) : ucstring();
}

bool namedBooleanParameter(const QorVariableArray& params, const wchar_t* name, bool fallback) {
    const QorVariable* parameter = named(params, name);
    return parameter != nullptr ? parameter->variableAsBoolean() : fallback;
}

std::int64_t namedIntegerParameter(const QorVariableArray& params, const wchar_t* name, std::int64_t fallback) {
    const QorVariable* parameter = named(params, name);
    return parameter != nullptr ? parameter->variableAsInteger() : fallback;
}

ucstringlist namedListParameter(const QorVariableArray& params, const wchar_t* name) {
    ucstringlist lines;
    // When the name is absent, the list stays empty.
    if (const QorVariable* parameter = named(params, name)) parameter->copyVariableToList(&lines);
    return lines;
}
