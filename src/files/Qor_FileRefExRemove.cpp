// Deleting a folder with everything in it, and a file's size.
#include "files/Qor_FileRefEx.h"

#include "files/Qor_FileRefDisk.h"
#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"
#include "io/NativePaths.h"

namespace {

// Empties `folder` entry by entry, each taken as the listing describes it (a link is removed, never
// followed; a folder is emptied the same way), then removes it unless `keepDir`. Answers the error.
ucstring removeTree(QorFileRefEx& folder, bool keepDir) {
    std::vector<QorFileRefEntry> entries;
    if (!folder.listEntries(&entries, QorFileRefPathStyleInternal))
        return L"Could not list files in directory: " + folder.errorString();
    // Each entry is addressed by copying the folder reference and appending the entry's
    // internal-style name.
    for (const QorFileRefEntry& item : entries) {
        QorFileRefEx entry;
        entry.assign(folder);
        entry.addItem(item.name);
        // A link is deleted as a file without looking at what it points to, so a link to a folder
        // is never descended.
        if (item.isLink) {
            try {
                io::File::Delete(entry.pathAsString(QorFileRefPathStyleWindows));
            } catch (...) {
                return L"Could not remove file from directory: Could not delete File: " + item.name + L"; WinError: " +
                       qorPlatformText(std::current_exception());
            }
        } else if (item.isDir) {
            // keepDir is passed down, so with keepDir set the subfolders are emptied but kept as
            // well.
            const ucstring error = removeTree(entry, keepDir);
            if (!error.empty()) return L"Could not remove subdirectory: " + error;
        } else if (!entry.removeFile(nullptr)) {
            return L"Could not remove file from directory: " + entry.errorString();
        }
    }
    // The folder itself goes only after every entry was removed; the first failure returns before
    // this.
    if (!keepDir && !folder.removeDir(nullptr)) return L"Could not remove direcory: " + folder.errorString();
    return {};
}

}  // namespace

// Checks in this order: invalid, a file, missing, missing child, volume root. It then reads the
// target's attributes and either deletes a link or empties the tree.
bool QorFileRefEx::removeDirAndFiles(const ucstring* addDirName, bool keepDir) {
    ucstring& error = mutableErrorString();
    error.clear();
    const QorDiskTarget t = qorDiskTarget(*this, addDirName);
    QorFileRefEx folder;
    folder.assign(*this);
    if (!t.valid) {
        error = L"Path is invalid.";
    } else if (t.refFile) {
        error = (t.hasName ? L"Parent Folder is not a Folder (it's a File): " : L"Folder is not a Folder (it's a File): ") + t.item;
    } else if (!t.refDir) {
        error = (t.hasName ? L"Parent Folder does not exist: " : L"Folder does not exist: ") + t.item;
    } else if (t.hasName && !t.isDir) {
        ucstring escaped = t.name;
        encodeSlashes(&escaped);
        error = L"Folder does not exist: " + escaped;
    } else if (io::isVolumeRoot(t.path)) {
        error = L"Will not remove the root of a Volume or Share: " + t.path;
    }
    // folder is pointed at the child only when every check passed; removeTree then works on it.
    if (error.empty() && t.hasName) {
        ucstring escaped = t.name;
        encodeSlashes(&escaped);
        folder.addItem(escaped);
    }
    // A folder whose kind cannot be read is not entered: it may be a link out of the tree.
    bool link = false;
    if (error.empty()) {
        try {
            link = (io::File::GetAttributes(t.path) & io::FileAttributeReparsePoint) != 0;
        } catch (...) {
            error = L"Could not get Attributes for Folder: " + t.item + L"; WinError: " + qorPlatformText(std::current_exception());
        }
    }
    if (error.empty() && link) {  // the link goes, never what it points to
        try {
            // With keepDir set, a link is left in place and the call succeeds without doing
            // anything.
            if (!keepDir) io::Directory::Delete(t.path);
        } catch (...) {
            error = L"Could not remove direcory: Could not delete folder (not empty?): " + t.item + L"; WinError: " +
                    qorPlatformText(std::current_exception());
        }
    } else if (error.empty()) {
        error = removeTree(folder, keepDir);
    }
    QOR_FILEREF_DEBUG(L"QorFileRefEx::removeDirAndFiles: " + (error.empty() ? ucstring(L"Success") : error));
    return error.empty();
}

// Returns -1 on every failure, with a message in each case except an invalid reference; otherwise
// it returns the size.
std::int64_t QorFileRefEx::fileSize(const ucstring* addFileName) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, "QorFileRefEx::fileSize");
    ucstring& error = mutableErrorString();
    error.clear();
    const QorDiskTarget t = qorDiskTarget(*this, addFileName);
    if (!t.valid) return -1;
    const ucstring& shown = t.hasName ? t.name : t.item;
    std::int64_t size = -1;
    // A named target needs an existing parent folder. Without a name, the reference's own kind is
    // used through isDir and isFile.
    if (t.hasName && !t.refDir) {
        error = (t.refFile ? L"Parent Folder is not a Folder (it's a File): " : L"Parent Folder does not exist: ") + t.item;
    } else if (t.isDir) {
        error = L"File is not a File (it's a Folder): " + shown;
    } else if (!t.isFile) {
        error = L"File does not exist: " + shown;
    } else {
        try {
            size = io::FileInfo(t.path).Length();
        } catch (...) {
            error = L"Could not get File Info for file: " + shown + L"; WinError: " + qorPlatformText(std::current_exception());
        }
    }
    scope.output(__LINE__, error.empty() ? std::to_wstring(size) : error);
    return size;
}
