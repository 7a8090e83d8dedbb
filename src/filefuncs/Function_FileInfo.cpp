// MirVel_File_Exists, MirVel_Folder_Exists, MirVel_File_Size, MirVel_File_Timestamp and
// MirVel_Folder_Create.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "files/Qor_FileRefEx.h"
#include "menus/Plugin_MenuParameters.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

ucstring File_ExistsImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"File");
    if (path.empty()) return L"You must specify a file to find ('File' parameter).";
    QorFileRef file;
    file.parsePath(path);  // an unreadable path is simply not there
    result.setIntegerValue(file.fileExists(nullptr) ? 1 : 0);
    return ucstring();
}

ucstring Folder_ExistsImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"Folder");
    if (path.empty()) return L"You must specify a folder to find ('Folder' parameter).";
    QorFileRef folder;
    folder.parsePath(path);
    result.setIntegerValue(folder.dirExists(nullptr) ? 1 : 0);
    return ucstring();
}

ucstring File_SizeImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"File");
    if (path.empty()) return L"You must specify a file to get its size ('File' parameter).";
    QorFileRefEx file;
    const ucstring error =
        checkFileItem(file, path, false,
                      {L"You cannot get the size of folders with this function; you must specify a file.",
                       L"File does not exist.", L"File is invalid."});
    if (!error.empty()) return error;
    const std::int64_t size = file.fileSize(nullptr);
    if (size == -1) return L"Getting file size failed: " + file.errorString();
    result.setFloatStringValue(std::to_wstring(size));
    return ucstring();
}

ucstring File_TimestampImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"File");
    const bool creation = menuBooleanParameter(params, L"CreationTimestamp");
    if (path.empty()) return L"You must specify a file to get its timestamp ('File' parameter).";
    QorFileRef file;
    const ucstring error =
        checkFileItem(file, path, false,
                      {L"You cannot get the timestamp of folders with this function; you must specify a file.",
                       L"File does not exist.", L"File is invalid."});
    if (!error.empty()) return error;
    const QorDateTime when = creation ? file.creationDate(nullptr) : file.modificationDate(nullptr);
    if (!file.errorString().empty()) return L"Getting file timestamp failed: " + file.errorString();
    result.setTimestampValue(when);
    return ucstring();
}

ucstring Folder_CreateImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = menuTextParameter(params, L"Folder");
    if (path.empty()) return L"You must specify a name for the new folder ('Folder' parameter).";
    QorFileRef folder;
    folder.parsePath(path);
    if (folder.dirExists(nullptr)) {
        result.setStringValue(L"Folder already exists.");
        return ucstring();
    }
    if (!folder.createDir(nullptr)) return L"Folder creation failed: " + folder.errorString();
    result.setStringValue(L"Created: " + folder.pathAsString(QorFileRefPathStyleWindows));
    return ucstring();
}

fmx::errcode File_ExistsFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "File_Exists", environment, inParams, outResult, {L"File"},
                               fileWorker("File_ExistsImp", File_ExistsImp));
}

fmx::errcode File_ExistsScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "File Exists", environment, inParams, outResult, {L"File"},
                                 fileWorker("File_ExistsImp", File_ExistsImp));
}

fmx::errcode Folder_ExistsFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "Folder_Exists", environment, inParams, outResult, {L"Folder"},
                               fileWorker("Folder_ExistsImp", Folder_ExistsImp));
}

fmx::errcode Folder_ExistsScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Folder Exists", environment, inParams, outResult, {L"Folder"},
                                 fileWorker("Folder_ExistsImp", Folder_ExistsImp));
}

fmx::errcode File_SizeFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                       fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "File_Size", environment, inParams, outResult, {L"File"},
                               fileWorker("File_SizeImp", File_SizeImp));
}

fmx::errcode File_SizeScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                         fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "File Size", environment, inParams, outResult, {L"File"},
                                 fileWorker("File_SizeImp", File_SizeImp));
}

// Its error name keeps the capital S of the original spelling.
fmx::errcode File_TimestampFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                            fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "File_TimeStamp", environment, inParams, outResult,
                               {L"File", L"CreationTimestamp"}, fileWorker("File_TimestampImp", File_TimestampImp));
}

fmx::errcode File_TimestampScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                              fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "File Timestamp", environment, inParams, outResult,
                                 {L"File", L"CreationTimestamp"}, fileWorker("File_TimestampImp", File_TimestampImp));
}

fmx::errcode Folder_CreateFunctionCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                           fmx::Data& outResult) {
    return runFunctionCallback(__FILE__, "Folder_Create", environment, inParams, outResult, {L"Folder"},
                               fileWorker("Folder_CreateImp", Folder_CreateImp));
}

fmx::errcode Folder_CreateScriptStepCallback(int16_t, const fmx::ExprEnv& environment, const fmx::DataVect& inParams,
                                             fmx::Data& outResult) {
    return runScriptStepCallback(__FILE__, "Folder Create", environment, inParams, outResult, {L"Folder"},
                                 fileWorker("Folder_CreateImp", Folder_CreateImp));
}
