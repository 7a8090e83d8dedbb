#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Qor_Debug.h"
#include "files/Qor_FileRef.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring pathParameterError(const QorVariableArray& params) {
    static const wchar_t* const kPathNames[] = {L"File",        L"Folder",  L"Path",   L"Source",
                                                L"Destination", L"NewName", L"SaveAs", L"StartPath"};
    for (const wchar_t* name : kPathNames) {
        QorVariableArray::const_iterator found;
        if (params.variableWithName(name, found) &&
            found->variableAsString(StringLineEndingTypeCR).find(L'\0') != ucstring::npos) {
            return L"Illegal characters in path.";
        }
    }
    return ucstring();
}

PluginWorker fileWorker(const char* workerName, FileWorker worker) {
    return [workerName, worker](PluginVariables*, QorVariableArray& params, QorVariable& result) {
        MV_DEBUG_SCOPE(scope, workerName);
        ucstring error = pathParameterError(params);
        if (error.empty()) error = worker(params, result);
        if (scope) scope->output(__LINE__, error.empty() ? result.variableAsString(StringLineEndingTypeCR) : error);
        return error;
    };
}

ucstring checkFileItem(QorFileRef& ref, const ucstring& path, bool wantFolder, const FileItemTexts& texts) {
    ref.parsePath(path);
    bool isDir = false;
    bool isFile = false;
    if (!ref.isValid(&isDir, &isFile, false)) return texts.invalid;
    if (wantFolder ? isFile : isDir) return texts.otherKind;
    if (!(wantFolder ? isDir : isFile)) return texts.missing;
    return ucstring();
}
