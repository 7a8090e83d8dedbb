// Where a Windows path lies in the Linux file system, resolved by text: X:\a\b is <root of X>/a/b,
// \\server\share\a is <folder of the share>/a once the share is connected. Both separators are read;
// "." is dropped and ".." never climbs above the drive or share root. A path on an unmapped drive,
// an unconnected share, or of any other shape (relative, no drive) has no Linux path.
//
// A path holding U+0000 has no Linux path either (Linux would cut it short there); the operations that
// throw refuse it with .NET's "Illegal characters in path." (checkPathCharacters). The other characters
// .NET refuses are legal on Linux and reach it unchanged.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace io {

MVDESKTOP_API bool linuxPathOf(const std::wstring& windowsPath, std::string* outLinuxPath);
// Throws IOException("Illegal characters in path.") for a path holding U+0000.
MVDESKTOP_API void checkPathCharacters(const std::wstring& windowsPath);
// Whether the path is a drive or share root: by its text ("E:", "\srv\share"), or because the
// folder behind it is the folder behind a drive.
MVDESKTOP_API bool isVolumeRoot(const std::wstring& windowsPath);
// The Windows path of a Linux path: on the drive whose root holds it most closely (no trailing '\'
// except at a drive root). False when no drive holds it.
MVDESKTOP_API bool windowsPathOf(const std::string& linuxPath, std::wstring* outWindowsPath);

}  // namespace io
