// The export worker: a container's file into a folder.
#include "core/Plugin_NamedParameters.h"
#include "filefuncs/Plugin_FileDataWorkers.h"
#include "filefuncs/Plugin_FileWorkers.h"
#include "filefuncs/Plugin_UtilitiesEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Answers an error text, empty on success, and sets result only on success, to a message naming
// the folder in Windows style. The checks run in order: container empty, Path given, Path
// characters, folder exists, SaveAs characters.
ucstring File_ExportImp(const fmx::Data& container, const QorVariableArray& params, QorVariable& result) {
    if (container.IsEmpty()) return L"Container is empty.";
    const ucstring path = namedTextParameter(params, L"Path");
    ucstring saveAs = namedTextParameter(params, L"SaveAs");
    std::string requestedType = ucstringToString(namedTextParameter(params, L"ReqType"));
    if (path.empty()) return L"You must specify the path to export the file to ('Path' parameter).";
    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRef folder;
    folder.parsePath(path);
    const ucstring folderPath = folder.pathAsString(QorFileRefPathStyleWindows);
    // The folder must already exist; nothing here creates it.
    if (!folder.dirExists(nullptr)) return L"Folder does not exist: " + folderPath;
    // SaveAs is checked only once the folder is known to exist, so a missing folder is reported
    // before bad name characters.
    if (const ucstring refusal = pathCharactersError(saveAs); !refusal.empty()) return refusal;
    const ucstring error = exportContainer(container, folder, &saveAs, false, &requestedType);
    if (!error.empty()) return error;
    result.setStringValue(L"Exported file to: " + folderPath);
    return {};
}
