// Renaming a file or a folder within its folder, never over an existing item.
#include "files/Qor_FileRefEx.h"

#include "files/Qor_FileRefDisk.h"
#include "files/Qor_FileRefServices.h"
#include "io/FileSystem.h"

namespace {

// The texts and kind flag that let one rename routine serve both files and folders.
struct RenameKind {
    const char* scopeName;
    const wchar_t* noName;
    const wchar_t* wrongKind;  // the target is of the other kind
    const wchar_t* missing;
    const wchar_t* failure;
    const wchar_t* sourceLine;
    const wchar_t* destinationLine;
    bool folder;
};

const RenameKind kFile{"QorFileRefEx::renameFile", L"You must specify a New Name for the File.",
                       L"File is not a File (it's a Folder): ", L"File does not exist: ", L"Could not rename File: ",
                       L"Checking Source", L"Checking Destination", false};
const RenameKind kFolder{"QorFileRefEx::renameDir", L"You must specify a New Name for the Folder.",
                         L"Folder is not a Folder (it's a File): ", L"Folder does not exist: ",
                         L"Could not rename Folder: ", L"Checking Source", L"Checking Destination: ", true};

// The containing folder of the item to rename; false with the message when it cannot be renamed.
bool locate(QorFileRef& ref, const QorDiskTarget& t, const RenameKind& kind, ucstring* outFolder, ucstring* error) {
    // rightKind and otherKind choose which of refDir and refFile counts as the item to rename.
    const bool rightKind = kind.folder ? t.refDir : t.refFile;
    const bool otherKind = kind.folder ? t.refFile : t.refDir;
    if (!t.hasName) {
        // Without a name the item is the reference itself, and its path is taken with the second
        // argument false. With a name, the reference's full path is the containing folder.
        if (rightKind) *outFolder = ref.pathAsString(QorFileRefPathStyleWindows, false);
        else *error = (otherKind ? kind.wrongKind : kind.missing) + t.item;
    } else if (t.refDir) {
        const bool childRight = kind.folder ? t.isDir : t.isFile;
        const bool childOther = kind.folder ? t.isFile : t.isDir;
        if (childRight) *outFolder = ref.pathAsString(QorFileRefPathStyleWindows);
        else *error = (childOther ? kind.wrongKind : kind.missing) + t.name;
    } else {
        *error = (t.refFile ? L"Parent Folder is not a Folder (it's a File): " : L"Parent Folder does not exist: ") + t.item;
    }
    return error->empty();
}

// Checks the new name, finds the containing folder and refuses an existing folder or file with the
// new name, then moves the item. When no child name was given, success also rewrites the
// reference's last path item so it keeps pointing at the renamed item.
bool rename(QorFileRef& ref, const ucstring& newName, const ucstring* sourceName, const RenameKind& kind) {
    QorFileRefDebugScope scope(__FILE__, __LINE__, kind.scopeName);
    ucstring& error = ref.mutableErrorString();
    error.clear();
    const QorDiskTarget t = qorDiskTarget(ref, sourceName);
    if (!t.valid) return false;
    // An empty new name is refused, but only after the validity check.
    if (newName.empty()) {
        error = kind.noName;
        scope.output(__LINE__, error);
        return false;
    }
    scope.output(__LINE__, kind.sourceLine + t.path);
    ucstring folder;
    bool done = false;
    if (locate(ref, t, kind, &folder, &error)) {
        // The new name is escaped so that qorJoinWindowsPath, which decodes it, gets a name in
        // internal form.
        ucstring escaped = newName;
        QorFileRef::encodeSlashes(&escaped);
        const ucstring target = qorJoinWindowsPath(folder, escaped);
        scope.output(__LINE__, kind.destinationLine + target);
        // Both kinds are checked, so a file cannot take a folder's name or the reverse.
        if (io::Directory::Exists(target)) {
            error = L"A Folder with that name already exists: " + newName;
        } else if (io::File::Exists(target)) {
            error = L"A File with that name already exists: " + newName;
        } else {
            try {
                if (kind.folder) io::Directory::Move(t.path, target);
                else io::File::Move(t.path, target);
                done = true;
                // Only the reference's own item changes; a named child leaves the reference as it
                // was.
                if (!t.hasName) ref.mutablePathList().back() = escaped;
            } catch (...) {
                error = kind.failure + (t.hasName ? t.name : t.item) + L" to: " + newName + L"; WinError: " +
                        qorPlatformText(std::current_exception());
            }
        }
    }
    scope.output(__LINE__, error.empty() ? (done ? L"Success" : L"Failure") : error);
    return done;
}

}  // namespace

// name arrives escaped and is decoded to Windows form, and a delimiter is added to folder before
// the two are joined.
ucstring qorJoinWindowsPath(ucstring folder, const ucstring& name) {
    ucstring decoded = name;
    QorFileRef::decodeSlashes(&decoded, QorFileRefPathStyleWindows);
    QorFileRef::addEndingPathDelimiter(&folder, QorFileRefPathStyleWindows);
    return folder + decoded;
}

QorFileRefEx::QorFileRefEx() = default;
QorFileRefEx::QorFileRefEx(const ucstring& newPath) : QorFileRef(newPath) {}
QorFileRefEx::~QorFileRefEx() = default;

bool QorFileRefEx::renameFile(const ucstring& newName, const ucstring* addSrcFileName) {
    return rename(*this, newName, addSrcFileName, kFile);
}

bool QorFileRefEx::renameDir(const ucstring& newName, const ucstring* addSrcDirName) {
    return rename(*this, newName, addSrcDirName, kFolder);
}
