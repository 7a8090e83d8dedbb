// Copying and moving a file: every road checks the target first, and nothing is overwritten.
#include "files/Qor_FileRefEx.h"

#include "files/Qor_FileRefDisk.h"
#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"

namespace {

struct Source {
    ucstring path;
    ucstring name;  // N: the file's own name
};

// Sorts the source by the reference's kind. A folder alone is refused. A folder with a name needs
// its child to be a file. A file given a name is refused. A missing reference is refused either
// way. The path and name are filled even on failure, and success means the error stayed empty.
bool findSource(const QorDiskTarget& src, Source* out, ucstring* error) {
    if (src.refDir && !src.hasName) {
        *error = L"Source File is not a File (it's a Folder): " + src.item;
    } else if (src.refDir) {
        if (src.isDir) *error = L"Source File is not a File (it's a Folder): " + src.name;
        else if (!src.isFile) *error = L"Source File does not exist: " + src.name;
    } else if (src.refFile) {
        if (src.hasName) *error = L"Source Parent Folder is not a Folder (it's a File): " + src.item;
    } else {
        *error = (src.hasName ? L"Source Parent Folder does not exist: " : L"Source File does not exist: ") + src.item;
    }
    out->path = src.path;
    // N is the child's name, or the reference's last item; the destination uses it when the file
    // is placed inside a folder.
    out->name = src.hasName ? src.name : src.item;
    return error->empty();
}

struct Destination {
    ucstring path;
    ucstring newName;       // non-empty when the file takes a new name
    bool childOfFolder = false;
};

// Chooses where the file lands. Example: with dest folder D and name "x", the copy fails if D\x is
// a file, goes into D\x under N if D\x is a folder, and otherwise becomes D\x itself. Without a
// name it goes into D under N. A dest that exists neither as a folder nor as a file becomes the
// new path.
bool findDestination(QorFileRef& dest, bool destDir, bool destFile, const ucstring* destName, const ucstring& n,
                     Destination* out, ucstring* error) {
    const bool hasName = destName != nullptr && !destName->empty();
    const ucstring item = dest.getLastItem(QorFileRefPathStyleInternal);
    if (destDir && !hasName) {
        out->path = dest.childWindowsPath(n);
        out->childOfFolder = true;
    } else if (destDir) {
        const ucstring t = dest.childWindowsPath(*destName);
        if (io::File::Exists(t)) {
            *error = L"Destination File already exists: " + *destName;
        } else if (io::Directory::Exists(t)) {
            // N is escaped before joining because qorJoinWindowsPath decodes the name it is given.
            ucstring escaped = n;
            QorFileRef::encodeSlashes(&escaped);
            out->path = qorJoinWindowsPath(t, escaped);
            out->childOfFolder = true;
        } else {
            out->path = t;
            out->newName = *destName;
        }
    } else if (destFile) {
        *error = (hasName ? L"Destination Parent Folder is not a Folder (it's a File): "
                          : L"Destination File already exists: ") + item;
    } else if (hasName) {
        *error = L"Destination Parent Folder does not exist: " + item;
    } else {
        out->path = dest.pathAsString(QorFileRefPathStyleWindows);
        out->newName = item;
    }
    // Only placements under N are checked again here; the renaming branches have already found
    // their path free.
    if (error->empty() && out->childOfFolder) {
        if (io::File::Exists(out->path)) *error = L"Destination File already exists: " + n;
        else if (io::Directory::Exists(out->path)) *error = L"Destination File Name conflicts with an existing Folder Name: " + n;
    }
    return error->empty();
}

}  // namespace

bool QorFileRefEx::copyFile(const QorFileRef& destRef, const ucstring* addSrcFileName, const ucstring* addDestItemName) {
    return copyOrMoveFile(destRef, addSrcFileName, addDestItemName, false);
}

bool QorFileRefEx::moveFile(const QorFileRef& destRef, const ucstring* addSrcFileName, const ucstring* addDestItemName) {
    return copyOrMoveFile(destRef, addSrcFileName, addDestItemName, true);
}

// Checks the source, then the destination, then makes a single Move or Copy call. Every failure
// leaves a message in the error string and returns false, and the outcome is logged once at the
// end.
bool QorFileRefEx::copyOrMoveFile(const QorFileRef& destRef, const ucstring* addSrcFileName,
                                  const ucstring* addDestItemName, bool move) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::copyOrMoveFile");
    ucstring& error = mutableErrorString();
    error.clear();
    const QorDiskTarget src = qorDiskTarget(*this, addSrcFileName);
    scope.output(__LINE__, L"Checking Src: " + src.path);
    // An invalid source returns at once, before the destination is looked at and without the final
    // log line.
    if (!src.valid) return false;
    // The checks run on a local copy, leaving destRef as the caller passed it.
    QorFileRef dest(destRef);
    bool destDir = false;
    bool destFile = false;
    scope.output(__LINE__, L"Checking Destination: " + dest.pathAsString(QorFileRefPathStyleWindows));
    if (!dest.isValid(&destDir, &destFile, false)) {
        error = L"File Destination is invalid: " + destRef.errorString();
        scope.output(__LINE__, error);
        return false;
    }
    Source source;
    Destination target;
    bool done = false;
    // findDestination runs only after the source checks pass, because it needs source.name.
    if (findSource(src, &source, &error) &&
        findDestination(dest, destDir, destFile, addDestItemName, source.name, &target, &error)) {
        scope.output(__LINE__, L"Checking New Destination: " + target.path);
        try {
            if (move) io::File::Move(source.path, target.path);
            else io::File::Copy(source.path, target.path);
            done = true;
        } catch (...) {
            // The " to: " part appears only when the file takes a new name.
            error = ucstring(L"Could not ") + (move ? L"move" : L"copy") + L" File: " + source.name +
                    (target.newName.empty() ? L"" : L" to: " + target.newName) + L"; WinError: " +
                    qorPlatformText(std::current_exception());
        }
    }
    const wchar_t* outcome = move ? (done ? L"Moved File" : L"Didn't Move File") : (done ? L"Copied File" : L"Didn't Copy File");
    scope.output(__LINE__, error.empty() ? ucstring(outcome) : error);
    return done;
}
