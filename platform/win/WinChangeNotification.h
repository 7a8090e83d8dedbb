// Change notifications on a folder, as Windows offers them: FindFirstChangeNotificationW answers a
// handle that a wait finds signalled once a change of a kind the filter names happened in the folder;
// it stays signalled until FindNextChangeNotification asks for the next change. A change made after
// the wait that found the handle signalled, but before FindNextChangeNotification, satisfies the next
// wait at once. FindCloseChangeNotification (or CloseHandle) ends the watch.
//
// Choices of this stand-in (inotify underneath):
// - With watchSubtree TRUE every folder below is watched too, those made or moved in later included.
// - Links in the folder, and below it for a subtree watch, are watched as themselves, as on Windows: a
//   link made, removed or replaced signals the handle, a change to what a link leads to does not, and
//   a subtree watch does not go down through a link to a folder.
// - Windows keeps a watched folder's ancestors from being renamed; Linux does not. So the handle is
//   also signalled when the folder, or any folder or link on its path, is moved, deleted or replaced
//   (links on the path are followed and watched too). From then on the handle no longer watches the
//   folder at its path: FindNextChangeNotification answers FALSE (ERROR_PATH_NOT_FOUND) and the handle
//   stays signalled; close it and make a new one.
// - A folder on a file system that does not report changes made elsewhere (network file systems,
//   FUSE, anything not known to be local) fails with ERROR_INVALID_FUNCTION, so that callers fall
//   back to looking themselves.
// - Attribute changes are not told apart: any of ATTRIBUTES, LAST_WRITE, LAST_ACCESS, CREATION and
//   SECURITY counts a change of an item's times, mode or owner; SIZE and LAST_WRITE count writes.
// - A wait with timeout 0 costs one non-blocking read of the watch's descriptor, never a path walk.
#pragma once

#include "win/WinTypes.h"

namespace win {

inline constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x1;
inline constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x2;
inline constexpr DWORD FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4;
inline constexpr DWORD FILE_NOTIFY_CHANGE_SIZE = 0x8;
inline constexpr DWORD FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10;
inline constexpr DWORD FILE_NOTIFY_CHANGE_LAST_ACCESS = 0x20;
inline constexpr DWORD FILE_NOTIFY_CHANGE_CREATION = 0x40;
inline constexpr DWORD FILE_NOTIFY_CHANGE_SECURITY = 0x100;

// INVALID_HANDLE_VALUE on failure: ERROR_PATH_NOT_FOUND (no such folder, or a path that has no Linux
// path), ERROR_INVALID_PARAMETER
// (null path or empty filter), ERROR_NOT_SUPPORTED, ERROR_INVALID_FUNCTION (see above),
// ERROR_TOO_MANY_OPEN_FILES (the system's watch limits).
MVDESKTOP_API HANDLE FindFirstChangeNotificationW(LPCWSTR pathName, BOOL watchSubtree, DWORD notifyFilter);
MVDESKTOP_API BOOL FindNextChangeNotification(HANDLE changeHandle);
MVDESKTOP_API BOOL FindCloseChangeNotification(HANDLE changeHandle);

}  // namespace win
