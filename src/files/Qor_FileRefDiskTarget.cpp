/*
 * Resolves the target of a disk operation and turns a caught failure into text. qorDiskTarget
 * always fills the reference's own kind, its last item and whether a child name was given. It
 * fills the target's path and kind only when the reference is valid. qorPlatformText rethrows the
 * failure it is handed so it can read an IOException's message.
 */
#include "files/Qor_FileRefDisk.h"

#include "io/FileSystem.h"
#include "io/IoException.h"

QorDiskTarget qorDiskTarget(QorFileRef& ref, const ucstring* childName) {
    QorDiskTarget target;
    target.valid = ref.isValid(&target.refDir, &target.refFile, false);
    target.item = ref.getLastItem(QorFileRefPathStyleInternal);
    target.hasName = childName != nullptr && !childName->empty();
    // An invalid reference returns with name, path, isDir and isFile still empty or false, so
    // callers test valid before using them.
    if (!target.valid) return target;
    if (target.hasName) {
        target.name = *childName;
        target.path = ref.childWindowsPath(*childName);
        target.isDir = io::Directory::Exists(target.path);
        target.isFile = io::File::Exists(target.path);
    } else {
        target.path = ref.pathAsString(QorFileRefPathStyleWindows);
        target.isDir = target.refDir;
        target.isFile = target.refFile;
    }
    return target;
}

ucstring qorPlatformText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const io::IOException& exception) {
        // An IOException with an empty message, or any other exception, falls through to the fixed
        // text.
        if (!exception.Message().empty()) return exception.Message();
    } catch (...) {
    }
    return L"Unknown Exception.";
}

ucstring qorYesNo(bool value) { return value ? L"Yes" : L"No"; }
