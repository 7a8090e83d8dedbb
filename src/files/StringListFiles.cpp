#include "files/StringListFiles.h"

#include "files/Qor_FileStream.h"
#include "io/FileStream.h"
#include "io/NativePaths.h"

#include <functional>

namespace {

using StreamWriter = std::function<ucstring(QorStream*)>;

ucstring windowsPathOf(const QorFileRef& fileRef) { return fileRef.pathAsString(QorFileRefPathStyleWindows); }

// Writes through `write` into "<name>.saving" beside the file and renames it over the file.
ucstring saveReplacing(const QorFileRef& fileRef, const StreamWriter& write) {
    const ucstring path = windowsPathOf(fileRef);
    std::string linuxPath;
    if (fileRef.pathList().empty() || !io::linuxPathOf(path, &linuxPath))
        return L"Error Saving to " + path + L"; The Path is Invalid.";
    if (io::FileStream::FolderExists(path))
        return L"Error Saving to " + path + L"; The Path references a Folder instead of a File.";
    QorFileRef saving(fileRef);
    const ucstring name = saving.getLastItem(QorFileRefPathStyleInternal);
    saving.removeLastItem();
    saving.addItem(name + L".saving");
    const ucstring savingPath = windowsPathOf(saving);
    ucstring failure;
    {
        QorFileStream stream(QorFileStream::kDefaultBufferSize);
        if (!stream.attachToFile(saving, QorFileStreamModeWrite)) {
            failure = L"Could not open File for Writing: " + stream.errorString();
        } else if (!stream.resize(0, QorStreamDirectionFromStart)) {
            failure = L"Could not set File Size to 0: " + stream.errorString();
        } else {
            failure = write(&stream);
        }
        if (!stream.detachFromFile() && failure.empty())
            failure = L"Error Saving to File Stream for " + path + L"; " + stream.errorString();
    }
    if (failure.empty()) {
        try {
            io::FileStream::RenameOver(savingPath, path);
        } catch (const io::IOException& error) {
            failure = L"Error Saving to File Stream for " + path + L"; " + error.Message();
        }
    }
    if (!failure.empty()) io::FileStream::DeleteQuietly(savingPath);
    return failure;
}

}  // namespace

ucstring stringlistLoadFromFile(ucstringlist* outResult, const QorFileRef& fileRef, StringCharSet charSet) {
    if (outResult == nullptr) return L"Output is NULL.";
    outResult->clear();
    const ucstring path = windowsPathOf(fileRef);
    QorFileStream stream(QorFileStream::kDefaultBufferSize);
    if (!stream.attachToFile(fileRef, QorFileStreamModeRead))
        return L"Could not Open File for Reading: " + path + L"; " + stream.errorString();
    return _stringlistLoadFromStream(outResult, &stream, false, false, charSet);
}

ucstring stringlistSaveToFile(const ucstringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType,
                              StringCharSet charSet, bool includeByteOrderMark) {
    return saveReplacing(fileRef, [&](QorStream* stream) {
        return _stringlistSaveToStream(working, stream, lineEndingType, charSet, includeByteOrderMark);
    });
}

ucstring stringlistSaveToFile(const stringlist& working, const QorFileRef& fileRef, StringLineEndingType lineEndingType) {
    return saveReplacing(fileRef, [&](QorStream* stream) { return stringlistSaveToStream(working, stream, lineEndingType); });
}
