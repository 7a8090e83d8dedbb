// Calculation lines and the calculations inside directives, evaluated in the host's current context.
#pragma once

#include <optional>
#include <string>

#include "ScriptLine.h"
#include "fmx/FMXInterface.h"

namespace fmhost {

class Interpreter;

struct CalcOutcome {
    fmx::Data value;
    fmx::errcode pluginError = 0;  // a plug-in function's own error answer
};

// A host error (syntax, unknown name, wrong count of parameters) is reported as a bad line and
// answers nothing.
std::optional<CalcOutcome> evaluateCalculation(Interpreter& interpreter, const ScriptLine& line,
                                               const std::string& calculation);

// Prints the result, or "! error N" when a plug-in function answered an error.
void runCalculationLine(Interpreter& interpreter, const ScriptLine& line);

}  // namespace fmhost
