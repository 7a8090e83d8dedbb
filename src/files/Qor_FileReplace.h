// Replacing a file as a whole, for every save that must never leave a half-written file: the content
// goes into a scratch file beside the old one and is renamed over it once written, closed and synced.
// After any failure the old file is unchanged. The new file keeps the old one's permission bits; a
// file that did not exist is created readable by everyone, or by the user only when asked. A private
// file is readable by the user alone from the moment it exists, whatever the old one allowed, and
// fails when that cannot be had. A symbolic link at the path stays and the file it points to is
// replaced (io/FileReplacement.h).
#pragma once

#include "files/Qor_FileRef.h"
#include "files/Qor_Stream.h"

#include <functional>

enum class QorFileReplaceNewFile { Shared, UserOnly, Private };

// Writes the content into the stream; answers an error text, empty on success.
using QorFileReplaceWriter = std::function<ucstring(QorStream*)>;

// Answers the writer's error text, or for the file itself "Could not open File for Writing: " or
// "Error Saving to File Stream for " + the path (Windows form) + "; " with the platform's message;
// empty on success. The path is not checked: callers check it first.
ucstring qorFileReplace(const QorFileRef& fileRef, const QorFileReplaceWriter& write,
                        QorFileReplaceNewFile newFile = QorFileReplaceNewFile::Shared);
