// The operating system's version, as GetVersionExW and .NET's Environment.OSVersion report it.
//
// Choices of this stand-in: the desktop model holds one version. By default it describes the Linux
// kernel that runs (platform id VER_PLATFORM_UNIX, major and minor from the release, the description
// "<sysname> <release>"); a test or fmhost can set any version, an NT one included. resetDesktop()
// goes back to the default.
#pragma once

#include "win/WinTypes.h"

#include <string>

namespace win {

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
inline constexpr DWORD VER_PLATFORM_UNIX = 4;

struct OSVERSIONINFOEXW {
    DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    DWORD dwMajorVersion = 0;
    DWORD dwMinorVersion = 0;
    DWORD dwBuildNumber = 0;
    DWORD dwPlatformId = 0;
    wchar_t szCSDVersion[128] = {0};  // the service pack, empty when none
};

struct OSVersionModel {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    DWORD platformId = VER_PLATFORM_UNIX;
    std::wstring servicePack;
    std::wstring description;  // what Environment.OSVersion.VersionString answers
};

// FALSE (ERROR_INVALID_PARAMETER) for a null record or a wrong size field.
MVDESKTOP_API BOOL GetVersionExW(OSVERSIONINFOEXW* info);
// The platform's own description of the system and its version.
MVDESKTOP_API std::wstring osVersionString();

MVDESKTOP_API void setOSVersion(const OSVersionModel& version);
MVDESKTOP_API OSVersionModel osVersion();

}  // namespace win
