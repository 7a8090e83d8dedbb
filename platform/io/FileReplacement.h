// Replacing a file as a whole: the new content goes into a scratch file beside the old one, which is
// synced to disk when its stream closes and then renamed over the old file in one step. A failure at
// any point leaves the old file as it was and removes the scratch file.
//
// - The target is where a symbolic link at the path points (followed link by link), so the link stays.
// - The new file takes the old file's permission bits (and owner and group where allowed); a file
//   that did not exist is created 0644, or 0600 with NewFileAccess::UserOnly (the umask applies).
//   With NewFileAccess::Private the new file is 0600 whatever the old one's bits, from the moment it
//   exists, and a file system that does not keep those bits fails it (File::SetOwnerOnlyAccess).
// - The scratch file is "<name>:save-XXXXXX" in the target's folder, created exclusively: ':' cannot
//   stand in a Windows file name, so it is never a user's file, and an existing file is never reused.
#pragma once

#include "io/FileStream.h"

#include <memory>
#include <string>

namespace io {

enum class NewFileAccess { Shared, UserOnly, Private };

class MVDESKTOP_API FileReplacement {
public:
    // Creates the scratch file for the file at the Windows path (FileStreamOperation::Open); throws
    // IOException.
    FileReplacement(const std::wstring& windowsPath, NewFileAccess newFileAccess);
    ~FileReplacement();  // removes the scratch file unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The scratch file's write stream (once). Close it before Commit: closing syncs it.
    std::unique_ptr<FileStream> TakeStream();
    // Renames the scratch file over the target (FileStreamOperation::RenameOver); throws IOException.
    void Commit();
    // Puts the scratch file at the path itself (a link there is not followed) only when nothing is
    // there yet: true when it did; false when something was (the scratch file is removed). Readers
    // of the path see nothing or the whole file. FileStreamOperation::RenameOver; throws IOException.
    bool CommitIfAbsent();

private:
    std::string path_;  // the path itself, links not followed
    std::string target_;
    std::string scratch_;
    std::unique_ptr<FileStream> stream_;
    bool committed_ = false;
};

}  // namespace io
