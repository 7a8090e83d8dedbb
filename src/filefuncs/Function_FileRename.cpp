// MirVel_File_Rename and MirVel_Folder_Rename: a new name within the same folder, never over an
// existing item.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "files/Qor_FileRefEx.h"
#include "menus/Plugin_MenuParameters.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring File_RenameImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"File");
    const ucstring newName = menuTextParameter(params, L"NewName");
    if (path.empty()) return L"You must specify the file to rename ('File' parameter).";
    QorFileRefEx file;
    const ucstring error = checkFileItem(file, path, false,
                                         {L"You cannot rename folders with this function; you must specify a file.",
                                          L"File does not exist.", L"File name is invalid."});
    if (!error.empty()) return error;
    if (newName.empty()) return L"You must specify a new name for the file ('NewName' parameter).";
    const ucstring oldPath = file.pathAsString(QorFileRefPathStyleWindows);
    if (!file.renameFile(newName, nullptr)) return L"File renaming failed: " + file.errorString();
    result.setStringValue(L"Renamed: " + oldPath + L" to: " + newName);
    return ucstring();
}

ucstring Folder_RenameImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"Folder");
    const ucstring newName = menuTextParameter(params, L"NewName");
    if (path.empty()) return L"You must specify the folder to rename ('Folder' parameter).";
    QorFileRefEx folder;
    const ucstring error = checkFileItem(folder, path, true,
                                         {L"You cannot rename files with this function; you must specify a folder.",
                                          L"Folder does not exist.", L"Folder name is invalid."});
    if (!error.empty()) return error;
    if (newName.empty()) return L"You must specify a new name for the folder ('NewName' parameter).";
    const ucstring oldPath = folder.pathAsString(QorFileRefPathStyleWindows);
    if (!folder.renameDir(newName, nullptr)) return L"Folder renaming failed: " + folder.errorString();
    result.setStringValue(L"Renamed: " + oldPath + L" to: " + newName);
    return ucstring();
}

fmx::errcode File_RenameFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "File_Rename", environment, inParams, outResult, {L"File", L"NewName"},
                               fileWorker("File_RenameImp", File_RenameImp));
}

fmx::errcode File_RenameScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "File Rename", environment, inParams, outResult, {L"File", L"NewName"},
                                 fileWorker("File_RenameImp", File_RenameImp));
}

fmx::errcode Folder_RenameFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "Folder_Rename", environment, inParams, outResult, {L"Folder", L"NewName"},
                               fileWorker("Folder_RenameImp", Folder_RenameImp));
}

fmx::errcode Folder_RenameScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Folder Rename", environment, inParams, outResult, {L"Folder", L"NewName"},
                                 fileWorker("Folder_RenameImp", Folder_RenameImp));
}
