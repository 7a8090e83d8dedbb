// Keeping a file that did not read whole beside itself before a rewrite can drop what was not read.
// The copy takes the file's name with ".unread" appended; when that name is taken (an earlier copy,
// which is never written over) ".unread.2", ".unread.3" and so on. A copy already holding the file's
// bytes keeps them: no second one is made, so a file read at every start is copied once. The copy
// keeps the file's permission bits.
#pragma once

#include "files/Qor_FileRef.h"
#include "text/StringFunctions.h"

inline constexpr const wchar_t* QorFileUnreadSuffix = L".unread";

// Copies the file (Windows path form) to the first free name, unless a copy before that name holds
// the same bytes; answers the path of the copy that holds them, or empty with the reason in *outError.
ucstring qorFileKeepUnreadCopy(const ucstring& windowsPath, ucstring* outError);

// Why a file that did not read whole is not rewritten: the file's state and the copy's failure.
ucstring qorFileUnreadNotKept(const ucstring& copyError);

// Before `file` is rewritten: when it is the file named in *unreadPath (the one that did not read
// whole) and is still there, keeps its copy and forgets the name. Answers why the rewrite must wait
// (qorFileUnreadNotKept), else empty; the copy's path goes to *outKept when one was kept.
ucstring qorFileKeepUnreadBeforeRewrite(QorFileRef& file, ucstring* unreadPath, ucstring* outKept);
