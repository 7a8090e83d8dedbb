#include "menus/Plugin_MenuParameters.h"

#include "menus/Plugin_Menus.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

const QorVariable* named(const QorVariableArray& params, const wchar_t* name) {
    QorVariableArray::const_iterator found;
    return params.variableWithName(name, found) ? &*found : nullptr;
}

}  // namespace

ucstring menuTextParameter(const QorVariableArray& params, const wchar_t* name) {
    const QorVariable* parameter = named(params, name);
    return parameter != nullptr ? parameter->variableAsString(StringLineEndingTypeCR) : ucstring();
}

bool menuBooleanParameter(const QorVariableArray& params, const wchar_t* name) {
    const QorVariable* parameter = named(params, name);
    return parameter != nullptr && parameter->variableAsBoolean();
}

std::int64_t menuIntegerParameter(const QorVariableArray& params, const wchar_t* name) {
    const QorVariable* parameter = named(params, name);
    return parameter != nullptr ? parameter->variableAsInteger() : 0;
}

ucstringlist menuListParameter(const QorVariableArray& params, const wchar_t* name) {
    ucstringlist lines;
    if (const QorVariable* parameter = named(params, name)) parameter->copyVariableToList(&lines);
    return lines;
}

ucstring menuNameParameter(const QorVariableArray& params, const wchar_t* name) {
    return PluginMenus::decodeSlash(stringTrim(menuTextParameter(params, name)));
}

ucstring menuMissingText(const ucstring& name) {
    return L"A menu with the name \"" + PluginMenus::encodeSlash(name) + L"\" does not exist.";
}
