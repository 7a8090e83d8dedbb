// Reading a callback's parameters by name; an absent parameter reads as empty text, or as the fallback.
#pragma once

#include <cstdint>

#include "text/StringFunctions.h"
#include "text/StringList.h"

class QorVariableArray;

ucstring namedTextParameter(const QorVariableArray& params, const wchar_t* name);
bool namedBooleanParameter(const QorVariableArray& params, const wchar_t* name, bool fallback = false);
std::int64_t namedIntegerParameter(const QorVariableArray& params, const wchar_t* name, std::int64_t fallback = 0);
// No lines when absent.
ucstringlist namedListParameter(const QorVariableArray& params, const wchar_t* name);
