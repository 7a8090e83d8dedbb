// MirVel_Folder_Create.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRef.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring Folder_CreateImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"Folder");
    // The Folder parameter holds the full path of the folder to create, not just a name.
    if (path.empty()) return L"You must specify a name for the new folder ('Folder' parameter).";
    if (const ucstring refusal = pathCharactersError(path); !refusal.empty()) return refusal;
    QorFileRef folder;
    folder.parsePath(path);
    // A folder that already exists is not an error. The call succeeds with the result text "Folder
    // already exists.".
    if (folder.dirExists(nullptr)) {
        result.setStringValue(L"Folder already exists.");
        return ucstring();
    }
    // The path is parsed once and used for both the existence test and createDir.
    if (!folder.createDir(nullptr)) return L"Folder creation failed: " + folder.errorString();
    result.setStringValue(L"Created: " + folder.pathAsString(QorFileRefPathStyleWindows));
    return ucstring();
}

MIRVEL_FILE_CALLBACK_PAIR(Folder_Create, "Folder_Create", "Folder Create", L"Folder")
