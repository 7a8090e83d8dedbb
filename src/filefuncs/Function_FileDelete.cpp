// MirVel_File_Delete and MirVel_Folder_Delete. A folder is removed when empty, with its contents, or
// emptied and kept (DeleteContents 2).
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Checks happen in this order: a non-empty File, then checkFileItem (false asks for a file rather
// than a folder), then removal. On success the result is "Deleted: " followed by the Windows-style
// path.
ucstring File_DeleteImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"File");
    if (path.empty()) return L"You must specify a file to delete ('File' parameter).";
    QorFileRef file;
    const ucstring error = checkFileItem(file, path, false,
                                         {L"You cannot delete folders with this function; you must specify a file.",
                                          L"File does not exist.", L"File is invalid."});
    if (!error.empty()) return error;
    if (!file.removeFile(nullptr)) return L"File deletion failed: " + file.errorString();
    result.setStringValue(L"Deleted: " + file.pathAsString(QorFileRefPathStyleWindows));
    return ucstring();
}

ucstring Folder_DeleteImp(const QorVariableArray& params, QorVariable& result) {
    QorVariableArray::const_iterator contents;
    // DeleteContents decides the call. If it is missing, only removeDir is tried. The value 2
    // empties the folder and keeps it. Any other true value, such as 1, removes the folder with
    // its contents.
    const bool hasContents = params.variableWithName(L"DeleteContents", contents);
    const bool keepFolder = hasContents && contents->variableAsInteger() == 2;
    // keepFolder is tested first because 2 would also read as true. Without it, 2 would remove the
    // folder instead of keeping it.
    const bool withContents = keepFolder || (hasContents && contents->variableAsBoolean());
    const ucstring path = namedTextParameter(params, L"Folder");
    if (path.empty()) return L"You must specify a folder to delete ('Folder' parameter).";
    QorFileRefEx folder;
    const ucstring error = checkFileItem(folder, path, true,
                                         {L"You cannot delete files with this function; you must specify a folder.",
                                          L"Folder does not exist.", L"Folder is invalid."});
    if (!error.empty()) return error;
    // keepFolder goes to removeDirAndFiles only on the with-contents path. The plain removeDir
    // call has no keep option.
    const bool done = withContents ? folder.removeDirAndFiles(nullptr, keepFolder) : folder.removeDir(nullptr);
    if (!done) return L"Folder deletion failed: " + folder.errorString();
    result.setStringValue(L"Deleted: " + folder.pathAsString(QorFileRefPathStyleWindows));
    return ucstring();
}

MIRVEL_FILE_CALLBACK_PAIR(File_Delete, "File_Delete", "File Delete", L"File")
MIRVEL_FILE_CALLBACK_PAIR(Folder_Delete, "Folder_Delete", "Folder Delete", L"Folder", L"DeleteContents")
