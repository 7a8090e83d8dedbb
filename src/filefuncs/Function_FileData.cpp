// The callbacks of MirVel_File_Read, MirVel_File_Write, MirVel_File_Import and MirVel_File_Export:
// their parameter names, the write function's option words, and the two workers that set the host's
// result themselves.
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// Reads the parameter at a position as text with CR line endings. A position with no variable
// gives an empty string, so a missing option is treated the same as an empty one.
ucstring textAt(const QorVariableArray& params, std::size_t index) {
    QorVariableArray::const_iterator found;
    return params.variableAtIndex(index, found) ? found->variableAsString(StringLineEndingTypeCR) : ucstring();
}

// The write function's option words at positions 2 to 4, appended as the numbers the worker reads.
ucstring convertWriteOptions(QorVariableArray& params) {
    // These defaults stand when the matching option word is empty: 1 (Abort), UTF-8 and CRLF.
    std::int64_t existsAction = 1;
    std::int64_t charSet = StringCharSetUTF8;
    std::int64_t lineEnding = StringLineEndingTypeCRLF;

    // The word is normalized before it is compared with the upper-case spellings below. An empty
    // or missing word counts as Abort (1).
    const ucstring action = stringNormalize(textAt(params, 2));
    if (action == L"ABORT" || action.empty()) {
        existsAction = 1;
    } else if (action == L"OVERWRITE") {
        existsAction = 2;
    } else if (action == L"BACKUP") {
        existsAction = 3;
    } else if (action == L"APPEND") {
        existsAction = 4;
    } else if (action == L"UNIQUE") {
        existsAction = 5;
    } else {
        // A non-empty return is an error, and the caller then skips the worker. The options after
        // this one are not checked, and nothing is appended to params.
        return L"Invalid FileExistsAction; specify \"Abort\", \"Overwrite\", \"Backup\", \"Append\", or \"Unique\".";
    }

    // The character set name is not normalized here. It goes to stringToCharSet as given, and an
    // empty name keeps UTF-8.
    const ucstring charSetName = textAt(params, 3);
    if (!charSetName.empty()) {
        charSet = stringToCharSet(ucstringToString(charSetName));
        if (charSet == StringCharSetUnknown) return L"Unknown character set: " + charSetName;
    }

    const ucstring ending = stringNormalize(textAt(params, 4));
    // Both an empty word and SYSTEM give CRLF; no platform is consulted.
    if (ending.empty() || ending == L"SYSTEM" || ending == L"WIN" || ending == L"WINDOWS" || ending == L"CRLF") {
        lineEnding = StringLineEndingTypeCRLF;
    } else if (ending == L"MAC" || ending == L"MACINTOSH" || ending == L"CR") {
        lineEnding = StringLineEndingTypeCR;
    } else if (ending == L"UNIX" || ending == L"LINUX" || ending == L"LF") {
        lineEnding = StringLineEndingTypeLF;
    } else if (ending == L"NONE") {
        lineEnding = StringLineEndingTypeNone;
    } else {
        return kInvalidLineEndingType;
    }

    // The three numbers are appended only after all three options are accepted. The worker
    // therefore sees either a complete set or none.
    params.addIntegerVariable(L"FileExistsAction", existsAction, true);
    // The script step passes its list choice unchanged, so adding 1 puts the character set value
    // into the numbering the step uses. For example, a character set value of 0 arrives as 1.
    params.addIntegerVariable(L"CharacterSet", charSet + 1, true);
    params.addIntegerVariable(L"LineEndingType", lineEnding, true);
    return ucstring();
}

// The reference to position 0 is returned when it exists. Otherwise the result is a function-local
// static empty Data, which stays valid after the function returns.
const fmx::Data& containerParameter(const fmx::DataVect& inParams) {
    static const fmx::Data none;
    return inParams.Size() > 0 ? inParams.At(0) : none;
}

// Adapts File_ReadImp to the worker signature and ignores the plug-in variables. The
// implementation writes into the host result itself.
ucstring readWorker(PluginVariables*, QorVariableArray& params, fmx::Data& outResult) {
    return File_ReadImp(params, outResult);
}

ucstring importWorker(PluginVariables*, QorVariableArray& params, fmx::Data& outResult) {
    return File_ImportImp(params, outResult);
}

}  // namespace

// The four names label positions 0 to 3 in order, so a call with fewer arguments leaves the later
// names unset.
fmx::errcode File_ReadFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    return runHostResultFunctionCallback(__FILE__, "File_Read", environment, inParams, outResult,
                                         {L"File", L"Start", L"Amount", L"ReadLines"}, readWorker);
}

fmx::errcode File_ReadScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    return runHostResultScriptStepCallback(__FILE__, "File Read", environment, inParams, outResult,
                                           {L"File", L"Start", L"Amount", L"ReadLines"}, readWorker);
}

fmx::errcode File_ImportFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    // Import takes only the file and the by-reference flag. Like read, it goes through the
    // host-result runner, so the worker fills outResult directly.
    return runHostResultFunctionCallback(__FILE__, "File_Import", environment, inParams, outResult,
                                         {L"File", L"ByReference"}, importWorker);
}

fmx::errcode File_ImportScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runHostResultScriptStepCallback(__FILE__, "File Import", environment, inParams, outResult,
                                           {L"File", L"ByReference"}, importWorker);
}

// The container (position 0) stays unnamed: its host data goes to the worker as it is.
fmx::errcode File_ExportFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    // The lambda reads the container from the raw host parameters through containerParameter. It
    // does not use the named array, where position 0 has no name.
    return runFunctionCallback(__FILE__, "File_Export", environment, inParams, outResult,
                               {nullptr, L"Path", L"SaveAs", L"ReqType"},
                               [&inParams](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                   return File_ExportImp(containerParameter(inParams), params, result);
                               });
}

fmx::errcode File_ExportScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "File Export", environment, inParams, outResult,
                                 {nullptr, L"Path", L"SaveAs", L"ReqType"},
                                 [&inParams](PluginVariables*, QorVariableArray& params, QorVariable& result) {
                                     return File_ExportImp(containerParameter(inParams), params, result);
                                 });
}

// Positions 2 to 4 stay unnamed: the worker reads only the converted numbers.
fmx::errcode File_WriteFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                        fmx::Data& outResult) {
    // The worker is built once before the call. The lambda captures it by reference, and it lives
    // until runFunctionCallback returns.
    const PluginWorker worker = fileWorker("File_WriteImp", File_WriteImp);
    return runFunctionCallback(__FILE__, "File_Write", environment, inParams, outResult,
                               {L"Data", L"File", nullptr, nullptr, nullptr, L"IncludeUnicodeBOM"},
                               [&worker](PluginVariables* pluginVars, QorVariableArray& params, QorVariable& result) {
                                   // An option word that cannot be converted becomes the call's
                                   // error text, and the write is never attempted.
                                   const ucstring error = convertWriteOptions(params);
                                   return error.empty() ? worker(pluginVars, params, result) : error;
                               });
}

// The step's lists give the worker their choice numbers unchanged.
fmx::errcode File_WriteScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                          fmx::Data& outResult) {
    // Here positions 2 to 4 carry names directly, so convertWriteOptions is not involved.
    return runScriptStepCallback(__FILE__, "File Write", environment, inParams, outResult,
                                 {L"Data", L"File", L"FileExistsAction", L"CharacterSet", L"LineEndingType",
                                  L"IncludeUnicodeBOM"},
                                 fileWorker("File_WriteImp", File_WriteImp));
}
