/*
 * Helpers the file workers share: the refusal of paths holding U+0000, an adapter that runs a
 * worker inside a debug scope named after it and logs the outcome, and the check that an item
 * exists as a file or as a folder.
 */
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Qor_Debug.h"
#include "files/Qor_FileRef.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring pathCharactersError(const ucstring& path) {
    return path.find(L'\0') != ucstring::npos ? L"Illegal characters in path." : ucstring();
}

PluginWorker fileWorker(const char* workerName, FileWorker worker) {
    return [workerName, worker](PluginVariables*, QorVariableArray& params, QorVariable& result) {
        MV_DEBUG_SCOPE(scope, workerName);
        const ucstring error = worker(params, result);
        // Logs the error when there is one, otherwise the result as text with CR line endings. The
        // scope is tested first because it may be empty.
        if (scope) scope->output(__LINE__, error.empty() ? result.variableAsString(StringLineEndingTypeCR) : error);
        return error;
    };
}

ucstring checkFileItem(QorFileRef& ref, const ucstring& path, bool wantFolder, const FileItemTexts& texts) {
    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    ref.parsePath(path);
    bool isDir = false;
    bool isFile = false;
    if (!ref.isValid(&isDir, &isFile, false)) return texts.invalid;
    if (wantFolder ? isFile : isDir) return texts.otherKind;
    if (!(wantFolder ? isDir : isFile)) return texts.missing;
    return ucstring();
}
