// Where a Windows path lies in the Linux file system, resolved by text: X:\a\b is <root of X>/a/b,
// \\server\share\a is <folder of the share>/a once the share is connected. Both separators are read;
// "." is dropped and ".." never climbs above the drive or share root. A path on an unmapped drive,
// an unconnected share, or of any other shape (relative, no drive) has no Linux path.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace io {

MVDESKTOP_API bool linuxPathOf(const std::wstring& windowsPath, std::string* outLinuxPath);
// The Windows path of a Linux path: on the drive whose root holds it most closely (no trailing '\'
// except at a drive root). False when no drive holds it.
MVDESKTOP_API bool windowsPathOf(const std::string& linuxPath, std::wstring* outWindowsPath);

}  // namespace io
