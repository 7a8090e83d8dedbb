// The names that value lists and the variable text format take.
//
// No variable name holds $ ; ' " { } (the name rule of the add operations and of the reader). A name
// written before '=' on a line of the text format also holds none of what ends a name or a line
// there, '=', '?', CR and LF, and is not empty (a line without one reads as an unnamed value); then
// the line reads back under the name as it was written. Blanks around a name never count.
#pragma once

#include "text/StringFunctions.h"

#include <string_view>

// Whether a name holds a character the name rule refuses, in wide text or in its UTF-8 bytes.
bool holdsForbiddenNameCharacter(std::wstring_view name);
bool holdsForbiddenNameCharacter(std::string_view utf8);

// Why the name cannot stand on a line of the text format, empty when it can; `what` names the thing
// named ("preference"): "A preference needs a name." or "A preference name may not hold '=', '?',
// '"', ''', '$', '{', '}', ';', CR or LF: " and the trimmed name.
ucstring variableTextLineNameError(const ucstring& name, const ucstring& what);
