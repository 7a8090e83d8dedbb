/*
 * Maps the save mode to the platform's new-file access and opens a replacement for the path. It
 * then wraps the replacement's stream in a buffered write stream, lets the writer fill it and
 * commits. The stream is detached inside its own block before Commit, so the gathered bytes are
 * written and the handle closed first. A writer or flush error returns before Commit is reached.
 */
#include "files/Qor_FileReplace.h"

#include "files/Qor_FileStream.h"
#include "io/FileReplacement.h"

namespace {

io::NewFileAccess newFileAccess(QorFileReplaceNewFile newFile) {
    switch (newFile) {
        case QorFileReplaceNewFile::UserOnly: return io::NewFileAccess::UserOnly;
        case QorFileReplaceNewFile::Private: return io::NewFileAccess::Private;
        case QorFileReplaceNewFile::Shared: break;
    }
    // Shared, and any value outside the enum, map to shared access.
    return io::NewFileAccess::Shared;
}

}  // namespace

ucstring qorFileReplace(const QorFileRef& fileRef, const QorFileReplaceWriter& write, QorFileReplaceNewFile newFile) {
    const ucstring path = fileRef.pathAsString(QorFileRefPathStyleWindows);
    std::unique_ptr<io::FileReplacement> replacement;
    try {
        replacement = std::make_unique<io::FileReplacement>(path, newFileAccess(newFile));
    } catch (const io::IOException& error) {
        return L"Could not open File for Writing: " + error.Message();
    }
    ucstring failure;
    {
        QorFileStream stream(QorFileStream::kDefaultBufferSize);
        if (!stream.attachToOpenStream(replacement->TakeStream(), fileRef))
            return L"Could not open File for Writing: " + stream.errorString();
        failure = write(&stream);
        // The writer's own error text is kept in preference to a flush failure.
        if (!stream.detachFromFile() && failure.empty())
            failure = L"Error Saving to File Stream for " + path + L"; " + stream.errorString();
    }
    if (!failure.empty()) return failure;
    try {
        replacement->Commit();
    } catch (const io::IOException& error) {
        return L"Error Saving to File Stream for " + path + L"; " + error.Message();
    }
    return L"";
}
