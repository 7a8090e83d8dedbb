/*
 * Runs a host calculation in a calculation environment and converts the host's answer into a
 * QorVariable, text or lines. The text and list forms delegate to the QorVariable form and then
 * convert its value. Each form opens its own debug scope only when debugging is on and skipDebug
 * is false. Each error a form answers is logged in that scope before being returned.
 */
#include "core/Plugin_Evaluate.h"

#include <memory>

#include "core/Plugin_Errors.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Parameter.h"
#include "core/Qor_Debug.h"
#include "values/QorVariable.h"

namespace {

// Answers null, meaning no logging, when skipDebug is set or debugging is off; logInScope then
// does nothing.
std::unique_ptr<FunctionDebug> openScope(bool skipDebug, uint32_t line, const char* name) {
    if (skipDebug || debugMode() == DebugModeOff) return nullptr;
    return std::make_unique<FunctionDebug>(__FILE__, line, name);
}

void logInScope(const std::unique_ptr<FunctionDebug>& scope, uint32_t line, const ucstring& text) {
    if (scope != nullptr) scope->output(line, text);
}

// Logs a non-empty answer in the scope and passes it on.
ucstring answer(const std::unique_ptr<FunctionDebug>& scope, uint32_t line, const ucstring& error) {
    if (!error.empty()) logInScope(scope, line, error);
    return error;
}

}  // namespace

ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, QorVariable* outResult, bool skipDebug,
                     int16_t* errorCode) {
    const auto scope = openScope(skipDebug, __LINE__, "envEvaluate (QorVariable result)");
    // The calculation is checked before the output pointer, so an empty calculation with a null
    // output answers the calculation message.
    if (calc.empty()) return answer(scope, __LINE__, L"You must specify a Calculation.");
    if (outResult == nullptr) return answer(scope, __LINE__, L"Output Variable is NULL.");

    // The output is cleared and *errorCode zeroed before evaluating. After a host error the output
    // is therefore empty and *errorCode holds the host's code.
    outResult->clear(true);
    if (errorCode != nullptr) *errorCode = 0;
    // Only the first 100 characters are logged; a shorter calculation is logged whole.
    logInScope(scope, __LINE__, L"Evaluate (first 100 chars): " + calc.substr(0, 100));

    fmx::Text expression;
    ucstringToFMXText(calc, expression);
    fmx::Data result;
    const fmx::errcode fmError = fmEnv.Evaluate(expression, result);
    logInScope(scope, __LINE__, L"Returned from FileMaker.");
    if (errorCode != nullptr) *errorCode = fmError;

    // A nonzero host code is answered with its description and the code from ucstringFromFMError.
    if (fmError != 0) return answer(scope, __LINE__, L"Error Evaluating; FileMaker Error: " + ucstringFromFMError(fmError));
    PluginParameter converter;
    converter.extract(result, outResult);
    return ucstring();
}

ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, ucstring* outResult, bool skipDebug,
                     int16_t* errorCode) {
    const auto scope = openScope(skipDebug, __LINE__, "envEvaluate (ucstring result)");
    if (outResult == nullptr) return answer(scope, __LINE__, L"Output String is NULL.");
    // Cleared before delegating, so every error path leaves the string empty.
    outResult->clear();

    QorVariable result;
    // The inner call logs its own errors in its own scope. With debugging on, a failure is
    // therefore logged once in each scope.
    const ucstring error = envEvaluate(fmEnv, calc, &result, skipDebug, errorCode);
    if (!error.empty()) return answer(scope, __LINE__, error);
    *outResult = result.variableAsString(StringLineEndingTypeCR);
    return ucstring();
}

ucstring envEvaluate(const fmx::ExprEnv& fmEnv, const ucstring& calc, ucstringlist* outResult, bool skipDebug,
                     int16_t* errorCode) {
    const auto scope = openScope(skipDebug, __LINE__, "envEvaluate (ucstringlist result)");
    if (outResult == nullptr) return answer(scope, __LINE__, L"Output List is NULL.");
    // Cleared first, so an error leaves the list empty rather than holding an earlier result.
    outResult->clear();

    QorVariable result;
    const ucstring error = envEvaluate(fmEnv, calc, &result, skipDebug, errorCode);
    if (!error.empty()) return answer(scope, __LINE__, error);
    if (result.type() == QorVariableTypeList) {
        *outResult = result.listValue();
    } else {
        stringlistSplitStringByLines(*outResult, result.variableAsString(StringLineEndingTypeCR),
                                     StringLineEndingTypeNone, StringListTrimLineTypeBoth);
    }
    return ucstring();
}
