// What the file and folder workers share: the callbacks' adapter around a worker, and the check of
// an item that must exist as a file or as a folder.
#pragma once

#include "core/Plugin_Main.h"
#include "text/StringFunctions.h"

class QorFileRef;
class QorVariable;
class QorVariableArray;

using FileWorker = ucstring (*)(const QorVariableArray& params, QorVariable& result);

// The worker as the envelope calls it, in a debug scope of its name that logs the result or the error.
PluginWorker fileWorker(const char* workerName, FileWorker worker);

// "Illegal characters in path." when a path or item name holds U+0000, else empty: the envelope takes
// a text whole, and such a path names no item. A worker asks where it comes to read the path, after
// its earlier checks; the existence tests never ask, and answer 0 for such a path.
ucstring pathCharactersError(const ucstring& path);

// The three texts of an existence check: the item is of the other kind, missing, or its path invalid.
struct FileItemTexts {
    const wchar_t* otherKind;
    const wchar_t* missing;
    const wchar_t* invalid;
};

// Refuses a path holding U+0000 (pathCharactersError), then parses `path` into `ref` and tests it
// (isValid); answers the first text that applies, empty when the item exists as a folder
// (`wantFolder`) or as a file.
ucstring checkFileItem(QorFileRef& ref, const ucstring& path, bool wantFolder, const FileItemTexts& texts);

// Defines the function callback and the script-step callback of a worker `<base>Imp` whose
// parameters the callbacks only name by position. `errorName` goes into "ERROR: errorName: ",
// `stepLabel` into "Mir Vel stepLabel: ".
#define MIRVEL_FILE_CALLBACK_PAIR(base, errorName, stepLabel, ...)                                             \
    fmx::errcode base##FunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams, \
                                        fmx::Data& outResult) {                                                 \
        return runFunctionCallback(__FILE__, errorName, environment, inParams, outResult, {__VA_ARGS__},         \
                                   fileWorker(#base "Imp", base##Imp));                                         \
    }                                                                                                           \
    fmx::errcode base##ScriptStepCallback(int16_t, const fmx::ExprEnv& environment,                              \
                                          const fmx::DataVect& inParams, fmx::Data& outResult) {                 \
        return runScriptStepCallback(__FILE__, stepLabel, environment, inParams, outResult, {__VA_ARGS__},       \
                                     fileWorker(#base "Imp", base##Imp));                                       \
    }
