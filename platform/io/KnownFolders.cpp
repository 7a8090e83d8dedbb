/*
 * Resolves the desktop's special folders. A process-wide model holds per-folder overrides and
 * failures under one mutex; specialFolderLinuxPath consults it, failure first and then override,
 * and otherwise derives the folder from the environment. The Environment, Path and shell queries
 * turn that Linux folder into a Windows path through windowsPathOf. A reset clears both maps, so
 * folders come from the environment again.
 */
#include "io/KnownFolders.h"

#include "io/IoException.h"
#include "io/IoText.h"
#include "io/NativePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace io {
namespace {

struct FolderModel {
    std::mutex lock;
    std::map<DesktopFolder, std::string> overrides;
    std::map<DesktopFolder, std::wstring> failures;
};

FolderModel& model() {
    // Allocated once and never freed, so calls made while other statics are being destroyed still
    // find the model.
    static auto* made = new FolderModel;
    return *made;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environmentValue("HOME");
    // An empty HOME counts as unset; with no password entry either, there is no home and the call
    // throws.
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    throw IOException(L"The user's home folder is not known.");
}

std::string valueOr(const char* name, const std::string& fallback) {
    const std::string value = environmentValue(name);
    // An empty variable counts as unset here too.
    return value.empty() ? fallback : value;
}

std::string environmentFolder(DesktopFolder folder) {
    switch (folder) {
        case DesktopFolder::System: return "/usr/bin";
        case DesktopFolder::CommonDesktop: return "/usr/share/desktop-directories";
        case DesktopFolder::Temporary: return valueOr("TMPDIR", "/tmp");
        case DesktopFolder::Desktop: return valueOr("XDG_DESKTOP_DIR", homeFolder() + "/Desktop");
        case DesktopFolder::Documents: return valueOr("XDG_DOCUMENTS_DIR", homeFolder() + "/Documents");
        case DesktopFolder::Startup:
            return valueOr("XDG_CONFIG_HOME", homeFolder() + "/.config") + "/autostart";
        case DesktopFolder::LocalApplicationData: return valueOr("XDG_DATA_HOME", homeFolder() + "/.local/share");
        // These two go through specialFolderLinuxPath, so an override or failure set for
        // LocalApplicationData also moves or fails them.
        case DesktopFolder::Programs: return specialFolderLinuxPath(DesktopFolder::LocalApplicationData) + "/applications";
        case DesktopFolder::RecycleBin: return specialFolderLinuxPath(DesktopFolder::LocalApplicationData) + "/Trash";
    }
    return std::string();
}

std::wstring windowsFolder(DesktopFolder folder) {
    std::wstring windowsPath;
    // Empty when no drive holds the folder; an IOException from a failed folder passes through to
    // the caller.
    return windowsPathOf(specialFolderLinuxPath(folder), &windowsPath) ? windowsPath : std::wstring();
}

}  // namespace

void setSpecialFolder(DesktopFolder folder, const std::string& linuxFolder) {
    FolderModel& m = model();
    std::lock_guard guard(m.lock);
    m.overrides[folder] = linuxFolder;
}

void failSpecialFolder(DesktopFolder folder, const std::wstring& message) {
    FolderModel& m = model();
    std::lock_guard guard(m.lock);
    m.failures[folder] = message;
}

std::string specialFolderLinuxPath(DesktopFolder folder) {
    {
        FolderModel& m = model();
        std::lock_guard guard(m.lock);
        const auto failure = m.failures.find(folder);
        // A failure wins over an override of the same folder.
        if (failure != m.failures.end()) throw IOException(failure->second);
        const auto found = m.overrides.find(folder);
        if (found != m.overrides.end()) return found->second;
    }
    return environmentFolder(folder);
}

void resetSpecialFolders() {
    FolderModel& m = model();
    std::lock_guard guard(m.lock);
    m.overrides.clear();
    m.failures.clear();
}

std::wstring Environment::GetFolderPath(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Desktop:
        case SpecialFolder::DesktopDirectory: return windowsFolder(DesktopFolder::Desktop);
        case SpecialFolder::Programs: return windowsFolder(DesktopFolder::Programs);
        // MyDocuments shares the value 5 with Personal, so this case answers it too.
        case SpecialFolder::Personal: return windowsFolder(DesktopFolder::Documents);
        case SpecialFolder::Startup: return windowsFolder(DesktopFolder::Startup);
        case SpecialFolder::LocalApplicationData: return windowsFolder(DesktopFolder::LocalApplicationData);
        case SpecialFolder::System: return windowsFolder(DesktopFolder::System);
    }
    return std::wstring();
}

std::wstring Path::GetTempPath() {
    std::wstring path = windowsFolder(DesktopFolder::Temporary);
    // A folder at C:\tmp is answered as C:\tmp\; an empty answer stays empty.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path;
}

}  // namespace io

namespace win {

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
    if (path == nullptr) return E_FAIL;
    // Cleared first, so every later E_FAIL leaves an empty string.
    path[0] = 0;
    io::DesktopFolder folder;
    if (csidl == CSIDL_COMMON_DESKTOPDIRECTORY) {
        folder = io::DesktopFolder::CommonDesktop;
    } else if (csidl == CSIDL_BITBUCKET) {
        folder = io::DesktopFolder::RecycleBin;
    } else {
        return E_FAIL;
    }
    std::wstring text;
    try {
        if (!io::windowsPathOf(io::specialFolderLinuxPath(folder), &text)) return E_FAIL;
    } catch (const io::IOException&) {
        return E_FAIL;
    }
    // At most MAX_PATH - 1 characters fit beside the terminator; a longer path fails rather than
    // being cut short.
    if (text.size() >= MAX_PATH) return E_FAIL;
    text.copy(path, text.size());
    path[text.size()] = 0;
    return S_OK;
}

}  // namespace win
