// Evaluates calculations in the host's current context: the current session and database, the view
// state, the $variables, the host functions and the plug-ins' registered functions.
//
// Host functions: Get ( FileName | FilePath | StatusAreaState | LayoutViewState | RecordNumber |
// WindowZoomLevel | TextRulerVisible | ApplicationVersion ), DatabaseNames, ScriptNames ( name ),
// List ( ... ), Date ( month ; day ; year ), Time ( hours ; minutes ; seconds ),
// Timestamp ( date ; time ), True, False. Names match without regard to ASCII case.
//
// Choices: comparisons and and/or/xor/not answer booleans (native type 7); texts compare without
// regard to case, other values as numbers; a division by zero answers the text "?"; a plug-in
// function is called with the values of its arguments and its own answer, when not 0, is the
// calculation's error; calculations that call back into calculations nest at most 64 deep.
#pragma once

#include <string_view>

#include "CalcLexer.h"
#include "HostApi.h"
#include "fmx/FMXInterface.h"

namespace host::calc {

MVHOST_API fmx::errcode evaluate(std::u16string_view source, fmx::Data& result, CalcError& error);

}  // namespace host::calc
