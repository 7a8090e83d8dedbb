/*
 * Menu name parameters are trimmed and then unescaped; the missing-menu text escapes the name
 * again.
 */
#include "menus/Plugin_MenuParameters.h"

#include "core/Plugin_NamedParameters.h"
#include "menus/Plugin_Menus.h"

ucstring menuNameParameter(const QorVariableArray& params, const wchar_t* name) {
    return PluginMenus::decodeSlash(stringTrim(namedTextParameter(params, name)));
}

ucstring menuMissingText(const ucstring& name) {
    return L"A menu with the name \"" + PluginMenus::encodeSlash(name) + L"\" does not exist.";
}
