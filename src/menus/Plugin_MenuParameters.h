// Reading the menu functions' menu names, and the text for a missing menu.
#pragma once

#include "text/StringFunctions.h"

class QorVariableArray;

// A menu name parameter: trimmed and unescaped.
ucstring menuNameParameter(const QorVariableArray& params, const wchar_t* name);
// "A menu with the name "NAME" does not exist." with the name escaped.
ucstring menuMissingText(const ucstring& name);
