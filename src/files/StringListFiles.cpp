/*
 * Loads a string list by opening a read stream on the file and handing it to the stream loader,
 * which does its own byte order mark check. Saves go through saveReplacing, which refuses an
 * invalid path or a folder before qorFileReplace calls a writer lambda that fills the given stream
 * through the matching stream saver.
 */
#include "files/StringListFiles.h"

#include "files/Qor_FileReplace.h"
#include "files/Qor_FileStream.h"

namespace {

// Windows-style text of the reference, used here only inside error messages.
ucstring windowsPathOf(const QorFileRef& fileRef) { return fileRef.pathAsString(QorFileRefPathStyleWindows); }

// Checks the path, then writes the file anew through `write` (Qor_FileReplace.h).
ucstring saveReplacing(const QorFileRef& fileRef, const QorFileReplaceWriter& write, QorFileReplaceNewFile newFile) {
    const ucstring path = windowsPathOf(fileRef);
    // isValid runs on a copy; through isDir it reports a folder, which passes the validity test
    // but is still refused below.
    QorFileRef checked(fileRef);
    bool isDir = false;
    if (!checked.isValid(&isDir, nullptr, false)) return L"Error Saving to " + path + L"; The Path is Invalid.";
    if (isDir) return L"Error Saving to " + path + L"; The Path references a Folder instead of a File.";
    // Reached only for a valid path that is not a folder; the replace call's error text, or empty,
    // is passed through unchanged.
    return qorFileReplace(fileRef, write, newFile);
}

}  // namespace

ucstring stringlistLoadFromFile(ucstringlist* outResult, const QorFileRef& fileRef, StringCharSet charSet) {
    if (outResult == nullptr) return L"Output is NULL.";
    // Cleared before the open, so a failed open leaves an empty list rather than the caller's old
    // lines.
    outResult->clear();
    const ucstring path = windowsPathOf(fileRef);
    QorFileStream stream(QorFileStream::kDefaultBufferSize);
    if (!stream.attachToFile(fileRef, QorFileStreamModeRead))
        return L"Could not Open File for Reading: " + path + L"; " + stream.errorString();
    // The two false arguments keep the mark check on and little-endian off; charSet applies only
    // when no mark is found.
    return _stringlistLoadFromStream(outResult, &stream, false, false, charSet);
}

ucstring stringlistSaveToFile(const ucstringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType,
                              StringCharSet charSet, bool includeByteOrderMark, QorFileReplaceNewFile newFile) {
    return saveReplacing(
        fileRef,
        [&](QorStream* stream) {
            return _stringlistSaveToStream(working, stream, lineEndingType, charSet, includeByteOrderMark);
        },
        newFile);
}

// The narrow-string overload has no character set or mark options and always passes Shared for new
// files.
ucstring stringlistSaveToFile(const stringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType) {
    return saveReplacing(
        fileRef, [&](QorStream* stream) { return stringlistSaveToStream(working, stream, lineEndingType); },
        QorFileReplaceNewFile::Shared);
}
