/*
 * Holds one process-wide operating-system version model behind a mutex, filled on first use from
 * uname: major and minor are parsed from the kernel release, and the description is the sysname
 * and release. setOSVersion replaces the model and osVersion copies it out, both under the lock.
 * GetVersionExW and osVersionString read through osVersion. A desktop reset hook refills the model
 * from uname.
 */
#include "win/WinVersion.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>

#include "win/Desktop.h"

namespace win {

namespace {

std::wstring widen(const char* text) {
    std::wstring wide;
    // Each byte becomes one wide character by its unsigned value, so a multibyte UTF-8 sequence
    // yields several characters.
    for (const char* p = text; *p != 0; ++p) wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return wide;
}

OSVersionModel runningSystem() {
    OSVersionModel model;
    utsname names{};
    if (uname(&names) != 0) {
        model.description = L"Unix";
        return model;
    }
    char* end = nullptr;
    // strtoul stops at the first non-digit: a release "6.8.0" gives major 6 with end on the dot,
    // then minor 8.
    model.major = static_cast<DWORD>(std::strtoul(names.release, &end, 10));
    if (end != nullptr && *end == '.') model.minor = static_cast<DWORD>(std::strtoul(end + 1, nullptr, 10));
    model.description = widen(names.sysname) + L" " + widen(names.release);
    return model;
}

struct VersionRecord {
    std::mutex mutex;
    OSVersionModel version = runningSystem();
};

VersionRecord& record() {
    // Runs once; the record is never deleted, so the pointer the reset hook captures stays valid.
    static VersionRecord* made = [] {
        auto* r = new VersionRecord;
        addDesktopResetHook([r] {
            std::lock_guard<std::mutex> lock(r->mutex);
            r->version = runningSystem();
        });
        return r;
    }();
    return *made;
}

}  // namespace

BOOL GetVersionExW(OSVERSIONINFOEXW* info) {
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const OSVersionModel version = osVersion();
    info->dwMajorVersion = version.major;
    info->dwMinorVersion = version.minor;
    info->dwBuildNumber = version.build;
    info->dwPlatformId = version.platformId;
    const std::wstring pack = version.servicePack.substr(0, 127);
    pack.copy(info->szCSDVersion, pack.size());
    info->szCSDVersion[pack.size()] = 0;
    return TRUE;
}

std::wstring osVersionString() { return osVersion().description; }

void setOSVersion(const OSVersionModel& version) {
    std::lock_guard<std::mutex> lock(record().mutex);
    record().version = version;
}

OSVersionModel osVersion() {
    std::lock_guard<std::mutex> lock(record().mutex);
    return record().version;
}

}  // namespace win
