// Reading the named parameters of the menu functions; an absent parameter reads as empty text,
// false or 0.
#pragma once

#include <cstdint>

#include "text/StringFunctions.h"
#include "text/StringList.h"

class QorVariableArray;

ucstring menuTextParameter(const QorVariableArray& params, const wchar_t* name);
bool menuBooleanParameter(const QorVariableArray& params, const wchar_t* name);
std::int64_t menuIntegerParameter(const QorVariableArray& params, const wchar_t* name);
// No lines when absent.
ucstringlist menuListParameter(const QorVariableArray& params, const wchar_t* name);
// A menu name parameter: trimmed and unescaped.
ucstring menuNameParameter(const QorVariableArray& params, const wchar_t* name);
// "A menu with the name "NAME" does not exist." with the name escaped.
ucstring menuMissingText(const ucstring& name);
