// The import worker: a file into the host result as container data.
#include "core/Plugin_NamedParameters.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_FileWorkers.h"
#include "filefuncs/Plugin_UtilitiesEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Answers an error text, empty on success; the file's content reaches outResult through
// importContainer, with ByReference false when that parameter is absent.
ucstring File_ImportImp(const QorVariableArray& params, fmx::Data& outResult) {
    const ucstring path = namedTextParameter(params, L"File");
    if (path.empty()) return L"You must specify the file to import ('File' parameter).";
    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRef fileRef;
    fileRef.parsePath(path);
    // A path that is well formed but names no file is refused here, before any import work starts.
    if (!fileRef.fileExists(nullptr)) return L"File does not exist.";
    return importContainer(outResult, fileRef, namedBooleanParameter(params, L"ByReference", false));
}
