// Named parameters of the file data workers, with the defaults used when one is missing.
#pragma once

#include <cstdint>

#include "values/QorVariable.h"

// Answers the named parameter's text with CR line endings, or an empty string when no parameter
// has that name.
inline ucstring fileParamText(const QorVariableArray& params, const wchar_t* name) {
    QorVariableArray::const_iterator found;
    return params.variableWithName(name, found) ? found->variableAsString(StringLineEndingTypeCR) : ucstring();
}

// The fallback is used only when no parameter has that name; a parameter that is present is
// converted, whatever its value.
inline std::int64_t fileParamInteger(const QorVariableArray& params, const wchar_t* name, std::int64_t fallback) {
    QorVariableArray::const_iterator found;
    return params.variableWithName(name, found) ? found->variableAsInteger() : fallback;
}

inline bool fileParamBoolean(const QorVariableArray& params, const wchar_t* name, bool fallback) {
    QorVariableArray::const_iterator found;
    return params.variableWithName(name, found) ? found->variableAsBoolean() : fallback;
}
