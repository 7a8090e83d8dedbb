// MirVel_File_Rename and MirVel_Folder_Rename: a new name within the same folder, never over an
// existing item.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// The file is checked before NewName. A missing file is therefore reported even when NewName is
// also empty.
ucstring File_RenameImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"File");
    const ucstring newName = namedTextParameter(params, L"NewName");
    if (path.empty()) return L"You must specify the file to rename ('File' parameter).";
    QorFileRefEx file;
    const ucstring error = checkFileItem(file, path, false,
                                         {L"You cannot rename folders with this function; you must specify a file.",
                                          L"File does not exist.", L"File name is invalid."});
    if (!error.empty()) return error;
    if (newName.empty()) return L"You must specify a new name for the file ('NewName' parameter).";
    // The new name must pass the same character check as paths, before any renaming is tried.
    if (const ucstring refusal = pathCharactersError(newName); !refusal.empty()) return refusal;
    // The old path is taken before renameFile, so the message shows the path as it was whatever
    // the reference holds afterwards.
    const ucstring oldPath = file.pathAsString(QorFileRefPathStyleWindows);
    if (!file.renameFile(newName, nullptr)) return L"File renaming failed: " + file.errorString();
    // The message ends with the new name as given, not with a full path. For example: "Renamed:
    // <old path> to: report.txt".
    result.setStringValue(L"Renamed: " + oldPath + L" to: " + newName);
    return ucstring();
}

// This is the folder counterpart of File_RenameImp. It takes the same steps in the same order,
// using checkFileItem with true and renameDir.
ucstring Folder_RenameImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"Folder");
    const ucstring newName = namedTextParameter(params, L"NewName");
    if (path.empty()) return L"You must specify the folder to rename ('Folder' parameter).";
    QorFileRefEx folder;
    const ucstring error = checkFileItem(folder, path, true,
                                         {L"You cannot rename files with this function; you must specify a folder.",
                                          L"Folder does not exist.", L"Folder name is invalid."});
    if (!error.empty()) return error;
    if (newName.empty()) return L"You must specify a new name for the folder ('NewName' parameter).";
    if (const ucstring refusal = pathCharactersError(newName); !refusal.empty()) return refusal;
    // The old path is captured before renameDir, for the same reason as in the file version.
    const ucstring oldPath = folder.pathAsString(QorFileRefPathStyleWindows);
    if (!folder.renameDir(newName, nullptr)) return L"Folder renaming failed: " + folder.errorString();
    result.setStringValue(L"Renamed: " + oldPath + L" to: " + newName);
    return ucstring();
}

MIRVEL_FILE_CALLBACK_PAIR(File_Rename, "File_Rename", "File Rename", L"File", L"NewName")
MIRVEL_FILE_CALLBACK_PAIR(Folder_Rename, "Folder_Rename", "Folder Rename", L"Folder", L"NewName")
