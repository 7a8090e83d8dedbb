// Evaluates a host calculation in a calculation environment. Each form answers an error text, empty
// on success; the host's error code is also left in *errorCode when one is given. `skipDebug` keeps
// the evaluation out of the debug log (for evaluations the log itself makes).
#pragma once

#include <cstdint>

#include "fmx/FMXInterface.h"
#include "text/StringFunctions.h"
#include "text/StringList.h"

class QorVariable;

// The result as a value of its host kind.
ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, QorVariable* outResult,
                     bool skipDebug = false, int16_t* errorCode = nullptr);
// The result as text, lines joined by CR.
ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, ucstring* outResult,
                     bool skipDebug = false, int16_t* errorCode = nullptr);
// The result as lines: a list result's lines, else the text split at CR, LF or CR LF, each trimmed.
ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, ucstringlist* outResult,
                     bool skipDebug = false, int16_t* errorCode = nullptr);
