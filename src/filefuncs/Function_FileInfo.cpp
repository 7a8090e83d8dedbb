// MirVel_File_Exists, MirVel_Folder_Exists, MirVel_File_Size and MirVel_File_Timestamp.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "values/QorDateTime.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

// Existence is tested without checkFileItem, so a folder at this path, or a path that cannot be
// parsed, gives 0 rather than an error. The result is 1 or 0.
ucstring File_ExistsImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"File");
    if (path.empty()) return L"You must specify a file to find ('File' parameter).";
    QorFileRef file;
    file.parsePath(path);  // an unreadable path, or one holding U+0000, is simply not there
    result.setIntegerValue(file.fileExists(nullptr) ? 1 : 0);
    return ucstring();
}

// This mirrors File_ExistsImp with dirExists: 1 for a folder that exists, 0 otherwise, including
// for a file at that path.
ucstring Folder_ExistsImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"Folder");
    if (path.empty()) return L"You must specify a folder to find ('Folder' parameter).";
    QorFileRef folder;
    folder.parsePath(path);
    result.setIntegerValue(folder.dirExists(nullptr) ? 1 : 0);
    return ucstring();
}

ucstring File_SizeImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"File");
    if (path.empty()) return L"You must specify a file to get its size ('File' parameter).";
    QorFileRefEx file;
    const ucstring error =
        checkFileItem(file, path, false,
                      {L"You cannot get the size of folders with this function; you must specify a file.",
                       L"File does not exist.", L"File is invalid."});
    if (!error.empty()) return error;
    // fileSize signals failure with -1; any other value is taken as the size in bytes.
    const std::int64_t size = file.fileSize(nullptr);
    if (size == -1) return L"Getting file size failed: " + file.errorString();
    // The size is handed over as decimal text from std::to_wstring, not as an integer value.
    result.setFloatStringValue(std::to_wstring(size));
    return ucstring();
}

ucstring File_TimestampImp(const QorVariableArray& params, QorVariable& result) {
    const ucstring path = namedTextParameter(params, L"File");
    // The flag is read before the path check. When it is false, the modification date is used.
    const bool creation = namedBooleanParameter(params, L"CreationTimestamp");
    if (path.empty()) return L"You must specify a file to get its timestamp ('File' parameter).";
    QorFileRef file;
    const ucstring error =
        checkFileItem(file, path, false,
                      {L"You cannot get the timestamp of folders with this function; you must specify a file.",
                       L"File does not exist.", L"File is invalid."});
    if (!error.empty()) return error;
    const QorDateTime when = creation ? file.creationDate(nullptr) : file.modificationDate(nullptr);
    // Failure is detected by a non-empty errorString after the date call, because the date call
    // itself returns no status.
    if (!file.errorString().empty()) return L"Getting file timestamp failed: " + file.errorString();
    result.setTimestampValue(when);
    return ucstring();
}

MIRVEL_FILE_CALLBACK_PAIR(File_Exists, "File_Exists", "File Exists", L"File")
MIRVEL_FILE_CALLBACK_PAIR(Folder_Exists, "Folder_Exists", "Folder Exists", L"Folder")
MIRVEL_FILE_CALLBACK_PAIR(File_Size, "File_Size", "File Size", L"File")
// Its error name keeps the capital S of the original spelling.
MIRVEL_FILE_CALLBACK_PAIR(File_Timestamp, "File_TimeStamp", "File Timestamp", L"File", L"CreationTimestamp")
