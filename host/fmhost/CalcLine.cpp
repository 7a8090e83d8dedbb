/*
 * Runs a calculation through host::calc::evaluate and splits the answer three ways: zero gives the
 * value, a plug-in's error code comes back inside the outcome, and any other failure is reported
 * on the script line and gives nothing.
 */
#include "CalcLine.h"

#include "CalcEvaluator.h"
#include "HostUtf.h"
#include "Interpreter.h"
#include "Output.h"

namespace fmhost {

std::optional<CalcOutcome> evaluateCalculation(Interpreter& interpreter, const ScriptLine& line,
                                               const std::string& calculation) {
    host::calc::CalcError error;
    CalcOutcome outcome;
    const fmx::errcode code = host::calc::evaluate(host::unitsFromUtf8(calculation), outcome.value, error);
    if (code == 0) return outcome;
    if (error.fromPlugin) {
        outcome.pluginError = code;
        return outcome;
    }
    std::string message = "calculation error " + std::to_string(code);
    // A column of zero or less is left out: code 5 at column 3 reads "calculation error 5 at
    // column 3: " followed by the evaluator's message.
    if (error.column > 0) message += " at column " + std::to_string(error.column);
    interpreter.report(line, message + ": " + error.message);
    return std::nullopt;
}

void runCalculationLine(Interpreter& interpreter, const ScriptLine& line) {
    const auto outcome = evaluateCalculation(interpreter, line, line.text);
    if (!outcome) return;
    if (outcome->pluginError != 0) {
        printLines(interpreter.out(), "! error " + std::to_string(outcome->pluginError));
    } else {
        printShown(interpreter.out(), outcome->value);
    }
}

}  // namespace fmhost
