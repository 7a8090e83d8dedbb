// Network shares of the desktop model: \\server\share mapped onto a Linux folder, reachable by path
// only once connected. Server and share names compare with ASCII letters case-blind. A reset forgets
// every share.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace io {

MVDESKTOP_API void mapShare(const std::wstring& server, const std::wstring& share, const std::string& folder);
// Makes a mapped share reachable; answers false when no such share is mapped.
MVDESKTOP_API bool connectShare(const std::wstring& server, const std::wstring& share);
MVDESKTOP_API bool shareConnected(const std::wstring& server, const std::wstring& share);
// The folder of a connected share; false when the share is unknown or not connected.
MVDESKTOP_API bool connectedShareFolder(const std::wstring& server, const std::wstring& share, std::string* outFolder);
MVDESKTOP_API void resetShares();

}  // namespace io
