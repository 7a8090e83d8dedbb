// MirVel_File_Copy and MirVel_File_Move: a file to a folder, or to a folder and a new name. Neither
// ever overwrites; a move crosses drives.
#include "filefuncs/Plugin_FileFunctions.h"
#include "filefuncs/Plugin_FileWorkers.h"

#include "core/Plugin_NamedParameters.h"
#include "files/Qor_FileRefEx.h"
#include "values/QorVariable.h"
#include "values/QorVariableArray.h"

namespace {

// Holds the whole body of both copy and move; the move flag picks the messages and which
// QorFileRefEx call runs. Answers an error text, empty on success, and sets result to "Copied:" or
// "Moved:" with both paths in Windows style.
ucstring copyOrMove(const QorVariableArray& params, QorVariable& result, bool move) {
    const ucstring sourcePath = namedTextParameter(params, L"Source");
    ucstring destinationPath = namedTextParameter(params, L"Destination");
    if (sourcePath.empty()) return L"You must specify the source file ('Source' parameter).";

    QorFileRefEx source;
    // The caller's messages reach the source check, so a folder given as the source is refused
    // with wording for copy or for move.
    const ucstring sourceError =
        checkFileItem(source, sourcePath, false,
                      {move ? L"You cannot move folders with this function; you must specify a file."
                            : L"You cannot copy folders with this function; you must specify a file.",
                       L"Source file does not exist.", L"Source file is invalid."});
    if (!sourceError.empty()) return sourceError;
    // The destination is looked at only after the source passes, so a bad source is reported
    // first.
    if (destinationPath.empty()) return L"You must specify the file destination ('Destination' parameter).";
    if (const ucstring refusal = pathCharactersError(destinationPath); !refusal.empty()) return refusal;

    // The ending delimiter is read from the normalised text, but the text as passed is parsed: the
    // normalised form of a host path ("filewin:/C:/dir/") no longer parses.
    ucstring normalized = destinationPath;
    QorFileRef::normalizePathDelimiters(&normalized);
    // A trailing '/' means the destination must be an existing folder; without one, the path may
    // name a folder or a folder plus a new name.
    const bool endsWithDelimiter = !normalized.empty() && normalized.back() == L'/';
    QorFileRefEx destination;
    destination.parsePath(destinationPath);
    bool isDir = false;
    bool isFile = false;
    // Only a path that does not parse is refused here; a destination that does not exist yet
    // passes, as a new name.
    if (!destination.isValid(&isDir, &isFile, false)) return L"File destination is invalid.";
    if (endsWithDelimiter && !isDir) return L"File destination does not exist.";

    // Both paths are taken before the copy or move runs, and they are used only for the result
    // message.
    const ucstring from = source.pathAsString(QorFileRefPathStyleWindows);
    const ucstring to = destination.pathAsString(QorFileRefPathStyleWindows);
    const bool done = move ? source.moveFile(destination, nullptr, nullptr) : source.copyFile(destination, nullptr, nullptr);
    // The failure text comes from the source reference's error string, which the copy or move call
    // leaves there.
    if (!done) return (move ? L"File move failed: " : L"File copy failed: ") + source.errorString();
    result.setStringValue((move ? L"Moved: " : L"Copied: ") + from + L" to: " + to);
    return ucstring();
}

}  // namespace

ucstring File_CopyImp(const QorVariableArray& params, QorVariable& result) { return copyOrMove(params, result, false); }

ucstring File_MoveImp(const QorVariableArray& params, QorVariable& result) { return copyOrMove(params, result, true); }

MIRVEL_FILE_CALLBACK_PAIR(File_Copy, "File_Copy", "File Copy", L"Source", L"Destination")
MIRVEL_FILE_CALLBACK_PAIR(File_Move, "File_Move", "File Move", L"Source", L"Destination")
