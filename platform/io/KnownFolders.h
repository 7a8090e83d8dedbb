// Special folders of the desktop model and the System.IO and shell queries that read them.
//
// Each folder is a Linux folder taken from the user's environment unless a test or fmhost overrides
// it; the queries answer its Windows path on the drive that holds it (io/NativePaths.h), and an
// empty text when no drive holds it, as .NET answers for a folder it cannot give. Each folder can be
// made to fail: the queries then throw IOException with the chosen message (the shell's query
// answers E_FAIL). A reset drops every override and failure.
//
// Folders from the environment (HOME, else the password database):
//   Desktop               $XDG_DESKTOP_DIR, else $HOME/Desktop
//   Documents             $XDG_DOCUMENTS_DIR, else $HOME/Documents
//   LocalApplicationData  $XDG_DATA_HOME, else $HOME/.local/share
//   Startup               $XDG_CONFIG_HOME/autostart, else $HOME/.config/autostart
//   Programs              LocalApplicationData/applications
//   RecycleBin            LocalApplicationData/Trash
//   Temporary             $TMPDIR, else /tmp (GetTempPath adds a trailing '\')
//   System                /usr/bin
//   CommonDesktop         /usr/share/desktop-directories
#pragma once

#include "win/WinModules.h"
#include "win/WinTypes.h"

#include <cstdint>

#include <string>

namespace io {

enum class DesktopFolder { System, Desktop, CommonDesktop, RecycleBin, Startup, LocalApplicationData, Temporary, Programs, Documents };

MVDESKTOP_API void setSpecialFolder(DesktopFolder folder, const std::string& linuxFolder);
MVDESKTOP_API void failSpecialFolder(DesktopFolder folder, const std::wstring& message);
// The Linux folder now in effect (override or environment); throws IOException when made to fail.
MVDESKTOP_API std::string specialFolderLinuxPath(DesktopFolder folder);
MVDESKTOP_API void resetSpecialFolders();

class MVDESKTOP_API Environment {
public:
    enum class SpecialFolder {
        Desktop = 0,
        Programs = 2,
        Personal = 5,
        MyDocuments = 5,
        Startup = 7,
        DesktopDirectory = 16,
        LocalApplicationData = 28,
        System = 37,
    };
    static std::wstring GetFolderPath(SpecialFolder folder);
};

class MVDESKTOP_API Path {
public:
    static std::wstring GetTempPath();
};

}  // namespace io

namespace win {

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr int CSIDL_BITBUCKET = 0x000a;
inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder's Windows path (at most MAX_PATH characters with the terminator) into path.
// Knows the two folders above; any other id, a failing or unplaced folder answers E_FAIL.
MVDESKTOP_API HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);

}  // namespace win
