// The import worker: a file into the host result as container data.
#include "filefuncs/File_DataParameters.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_UtilitiesEx.h"

ucstring File_ImportImp(const QorVariableArray& params, fmx::Data& outResult) {
    const ucstring path = fileParamText(params, L"File");
    if (path.empty()) return L"You must specify the file to import ('File' parameter).";
    QorFileRef fileRef;
    fileRef.parsePath(path);
    if (!fileRef.fileExists(nullptr)) return L"File does not exist.";
    return importContainer(outResult, fileRef, fileParamBoolean(params, L"ByReference", false));
}
