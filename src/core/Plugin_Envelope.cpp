// The envelope around every registered callback: prologue, result conversion and the catch-alls.
#include "core/Plugin_Config.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_Main.h"
#include "core/Plugin_Prefs.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_Parameter.h"
#include "core/Plugin_Variables.h"
#include "core/Qor_Debug.h"
#include "text/StrCat.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// Uses the first parameter's locale when there is one, otherwise the system locale. Every text
// result below goes through this.
fmx::Locale localeForResult(const fmx::DataVect& inParams) {
    if (inParams.Size() > 0) return fmx::Locale(inParams.At(0).GetLocale());
    return fmx::Locale(fmx::Locale::kType_System);
}

void fillDate(const QorDateTimeComponents& parts, fmx::DateTime& out) {
    out.SetNormalizedDate(static_cast<int16_t>(parts.month), static_cast<int16_t>(parts.day),
                          static_cast<int16_t>(parts.year));
}

// The host takes microseconds; the value keeps milliseconds.
void fillTime(const QorDateTimeComponents& parts, fmx::DateTime& out) {
    // Example: 250 milliseconds is passed as 250000 microseconds; hour goes in without a cast.
    out.SetNormalizedTime(parts.hour, static_cast<int16_t>(parts.minute), static_cast<int16_t>(parts.second),
                          parts.millisecond * 1000);
}

// Only the date part is decoded, and the result is set as a host date.
void setDateResult(const QorDateTime& value, fmx::Data& outResult) {
    QorDateTimeComponents parts;
    value.decodeDate(parts);
    fmx::DateTime date;
    fillDate(parts, date);
    outResult.SetAsDate(date, fmx::Data::kDTDate);
}

// Only the time part is decoded, and the result is set as a host time.
void setTimeResult(const QorDateTime& value, fmx::Data& outResult) {
    QorDateTimeComponents parts;
    value.decodeTime(parts);
    fmx::DateTime time;
    fillTime(parts, time);
    outResult.SetAsTime(time, fmx::Data::kDTTime);
}

// A timestamp fills both the date and the time parts of one host value before it is set.
void setTimestampResult(const QorDateTime& value, fmx::Data& outResult) {
    QorDateTimeComponents parts;
    value.decodeDateTime(parts);
    fmx::DateTime timestamp;
    fillDate(parts, timestamp);
    fillTime(parts, timestamp);
    outResult.SetAsTimeStamp(timestamp, fmx::Data::kDTTimeStamp);
}

const char* const kNoResultText = "ERROR: Plugin Function did not set a result.";

// Names the positional parameters; a null name leaves its position unnamed, and positions beyond
// those given are skipped.
void nameParameters(QorVariableArray& params, std::initializer_list<const wchar_t*> parameterNames) {
    size_t index = 0;
    for (const wchar_t* name : parameterNames) {
        if (index >= params.size()) break;
        if (name != nullptr) params.setNameOfVariableAtIndex(name, index, false);
        ++index;
    }
}

}  // namespace

// Runs from the catch-alls below, so any exception thrown while logging or setting the text is
// swallowed here rather than escaping to the host.
void answerUnhandledException(const char* sourceFile, const char* text, fmx::Data& outResult) {
    try {
        if (debugMode() != DebugModeOff) debugOutput(sourceFile, __LINE__, std::string(text));
        setHostTextResult(ucstringFromUTF8CStr(text), outResult, fmx::Locale(fmx::Locale::kType_System));
    } catch (...) {
    }
}

// Waits up to 10000 ms for the configuration lock. Every failure after it unlocks before
// returning, so a failed prologue never leaves the lock held. The session record is fetched even
// when the caller did not ask for it. Parameters are converted only when outParams is given and a
// record was found.
ucstring functionBegin(PluginVariables** outPluginVars, const fmx::ExprEnv& fmEnv, const fmx::DataVect& inParams,
                       QorVariableArray* outParams) {
    // One hold of the configuration lock for the record, the preferences and the parameters.
    ucstring error = lockPluginConfigLock(10000);
    // The lock is not held on this path, so there is nothing to unlock.
    if (!error.empty()) return ucstring(StrCatSeed() + L"Could not get Plugin Config Lock: " + error);
    PluginVariables* pluginVars = nullptr;
    error = pluginVariablesForSessionLocked(&fmEnv, &pluginVars, true);
    if (!error.empty()) {
        unlockPluginConfigLock();
        return error;
    }
    if (outPluginVars != nullptr) *outPluginVars = pluginVars;

    const QorVariable* prefsVar = nullptr;
    error = getPluginConfigVar(L"PluginPrefs", &prefsVar);
    if (!error.empty()) {
        unlockPluginConfigLock();
        return ucstring(StrCatSeed() + L"Could not get PluginPrefs Config Var: " + error);
    }
    PluginPrefs* prefs = pluginPrefsFromConfigVar(*prefsVar);
    // A null preference pointer is also a failure and releases the lock.
    if (prefs == nullptr) {
        unlockPluginConfigLock();
        return ucstringFromUTF8CStr("PluginPrefs Config Var is NULL.");
    }
    prefs->load(false);

    // Each host parameter goes through the record's own converter and is appended in host order,
    // so index i here is host parameter i. nameParameters relies on that order.
    if (outParams != nullptr && pluginVars != nullptr) {
        for (uint32_t i = 0; i < inParams.Size(); ++i) {
            QorVariable parameter;
            pluginVars->parameterConverter().extract(inParams.At(i), &parameter);
            outParams->addVariable(std::move(parameter), true);
        }
    }
    unlockPluginConfigLock();
    return ucstring();
}

void functionEnd(const QorVariable& inResult, fmx::Data& outResult, const fmx::DataVect& inParams) {
    switch (inResult.type()) {
        // An empty string sets nothing, so outResult keeps whatever the host passed in.
        case QorVariableTypeString:
            if (!inResult.stringValue().empty())
                setHostTextResult(inResult.stringValue(), outResult, localeForResult(inParams));
            break;
        case QorVariableTypeArray: {
            // An array becomes text with CR between lines; empty text also sets nothing.
            const ucstring text = inResult.variableAsString(StringLineEndingTypeCR);
            if (!text.empty()) setHostTextResult(text, outResult, localeForResult(inParams));
            break;
        }
        case QorVariableTypeInteger: {
            // The whole 64-bit value reaches the host; no cut to 32 bits.
            fmx::FixPt number(0, fmx::FixPt::kDefltFixedPrecision);
            number.AssignInt64(inResult.integerValue());
            outResult.SetAsNumber(number, fmx::Data::kDTNumber);
            break;
        }
        case QorVariableTypeFloat: {
            fmx::FixPt number(0, fmx::FixPt::kDefltFixedPrecision);
            number.AssignDouble(inResult.floatValue());
            outResult.SetAsNumber(number, fmx::Data::kDTNumber);
            break;
        }
        case QorVariableTypeFloatString: {
            // An empty float string becomes "0", so the conversion always has digits. The text is
            // set first in the result's locale and is then converted to a number by the host.
            const ucstring text = inResult.stringValue().empty() ? ucstring(L"0") : inResult.stringValue();
            setHostTextResult(text, outResult, localeForResult(inParams));
            outResult.ConvertData(fmx::Data::kDTNumber);
            break;
        }
        case QorVariableTypeList: {
            // A list is converted whole into host text rather than joined through
            // variableAsString.
            fmx::Text hostText;
            ucstringlistToFMXText(inResult.listValue(), hostText);
            outResult.SetAsText(hostText, localeForResult(inParams), fmx::Data::kDTText);
            break;
        }
        case QorVariableTypeDate: setDateResult(inResult.timestampValue(), outResult); break;
        case QorVariableTypeTime: setTimeResult(inResult.timestampValue(), outResult); break;
        case QorVariableTypeTimestamp: setTimestampResult(inResult.timestampValue(), outResult); break;
        // Any type not listed above is answered with kNoResultText, which is also logged when
        // debugging is on.
        default:
            if (debugMode() != DebugModeOff) debugOutput(__FILE__, __LINE__, std::string(kNoResultText));
            setHostTextResult(ucstringFromUTF8CStr(kNoResultText), outResult, localeForResult(inParams));
            break;
    }
}

void functionEndError(const ucstring& errorStr, fmx::Data& outResult, const fmx::DataVect& inParams) {
    setHostTextResult(errorStr, outResult, localeForResult(inParams));
}

namespace {

// The common part of both callback shapes: prologue, named parameters, worker.
ucstring runWorker(const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                   std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker,
                   QorVariable& result, PluginPrologueAsks asks = PluginPrologueAsks::RecordAndParameters) {
    // params stays empty when asks is Nothing, so the worker gets an empty array. pluginVars stays
    // null unless asks is RecordAndParameters.
    QorVariableArray params;
    PluginVariables* pluginVars = nullptr;
    ucstring error = functionBegin(asks == PluginPrologueAsks::RecordAndParameters ? &pluginVars : nullptr,
                                   environment, inParams, asks == PluginPrologueAsks::Nothing ? nullptr : &params);
    // On a prologue error the worker never runs and the lock is already released.
    if (!error.empty()) return error;
    // Names are applied after the prologue has filled params in host order.
    nameParameters(params, parameterNames);
    return worker(pluginVars, params, result);
}

// A function answers its result, or "ERROR: name: text"; a worker that set the host's result itself
// leaves it alone on success.
fmx::errcode answerFunction(const char* sourceFile, const char* functionName, const fmx::ExprEnv& environment,
                            const fmx::DataVect& inParams, fmx::Data& outResult,
                            std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker,
                            bool resultSetByWorker, PluginPrologueAsks asks = PluginPrologueAsks::RecordAndParameters) {
    // Answers 0 to the host on every path, errors included; failures reach the user only as result
    // text. Example: functionName "Foo" with error "no lock" gives "ERROR: Foo: no lock".
    try {
        QorVariable result;
        const ucstring error = runWorker(environment, inParams, parameterNames, worker, result, asks);
        if (!error.empty()) {
            result.setStringValue(ucstring(StrCatSeed() + L"ERROR: " + ucstringFromUTF8CStr(functionName) + L": " + error));
        } else if (resultSetByWorker) {
            return 0;
        }
        functionEnd(result, outResult, inParams);
    } catch (...) {
        answerUnhandledException(sourceFile, "ERROR: Plug-in Function caught an unhandled exception.", outResult);
    }
    return 0;
}

// A step answers 0 with its result, or "Mir Vel label: text" with host error 1552.
fmx::errcode answerScriptStep(const char* sourceFile, const char* stepLabel, const fmx::ExprEnv& environment,
                              const fmx::DataVect& inParams, fmx::Data& outResult,
                              std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker,
                              bool resultSetByWorker) {
    // A step's error goes into the result through functionEndError, and the step then answers
    // kScriptStepFailed. A caught exception answers the same; only success answers 0.
    try {
        QorVariable result;
        const ucstring error = runWorker(environment, inParams, parameterNames, worker, result);
        if (error.empty()) {
            if (!resultSetByWorker) functionEnd(result, outResult, inParams);
            return 0;
        }
        functionEndError(ucstring(StrCatSeed() + L"Mir Vel " + ucstringFromUTF8CStr(stepLabel) + L": " + error),
                         outResult, inParams);
    } catch (...) {
        answerUnhandledException(sourceFile, "Mir Vel: Plug-in Function caught an unhandled exception.", outResult);
    }
    return kScriptStepFailed;
}

// The lambda captures worker and outResult by reference, so it is valid only during the call it is
// passed to. The QorVariable result it ignores is never set.
PluginWorker settingHostResult(const PluginHostResultWorker& worker, fmx::Data& outResult) {
    return [&worker, &outResult](PluginVariables* pluginVars, QorVariableArray& params, QorVariable&) {
        return worker(pluginVars, params, outResult);
    };
}

}  // namespace

// The worker fills the QorVariable result, which functionEnd then converts for the host.
fmx::errcode runFunctionCallback(const char* sourceFile, const char* functionName, const fmx::ExprEnv& environment,
                                 const fmx::DataVect& inParams, fmx::Data& outResult,
                                 std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker,
                                 PluginPrologueAsks asks) {
    return answerFunction(sourceFile, functionName, environment, inParams, outResult, parameterNames, worker, false,
                          asks);
}

fmx::errcode runScriptStepCallback(const char* sourceFile, const char* stepLabel, const fmx::ExprEnv& environment,
                                   const fmx::DataVect& inParams, fmx::Data& outResult,
                                   std::initializer_list<const wchar_t*> parameterNames, const PluginWorker& worker) {
    return answerScriptStep(sourceFile, stepLabel, environment, inParams, outResult, parameterNames, worker, false);
}

// The worker writes outResult directly. Passing true makes a successful run skip functionEnd, so
// the worker's result is not overwritten.
fmx::errcode runHostResultFunctionCallback(const char* sourceFile, const char* functionName,
                                           const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult, std::initializer_list<const wchar_t*> parameterNames,
                                           const PluginHostResultWorker& worker) {
    return answerFunction(sourceFile, functionName, environment, inParams, outResult, parameterNames,
                          settingHostResult(worker, outResult), true);
}

// As with the function form, a successful run keeps the worker's own outResult and answers 0.
fmx::errcode runHostResultScriptStepCallback(const char* sourceFile, const char* stepLabel,
                                             const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult, std::initializer_list<const wchar_t*> parameterNames,
                                             const PluginHostResultWorker& worker) {
    return answerScriptStep(sourceFile, stepLabel, environment, inParams, outResult, parameterNames,
                            settingHostResult(worker, outResult), true);
}
