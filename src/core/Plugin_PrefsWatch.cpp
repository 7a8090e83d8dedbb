#include "core/Plugin_PrefsWatch.h"

#include "io/FileSystem.h"
#include "io/IoException.h"
#include "io/NativePaths.h"
#include "win/WinChangeNotification.h"
#include "win/WinHandles.h"

namespace {

constexpr win::DWORD kNamesFilter =
    win::FILE_NOTIFY_CHANGE_FILE_NAME | win::FILE_NOTIFY_CHANGE_DIR_NAME | win::FILE_NOTIFY_CHANGE_ATTRIBUTES;

bool isLink(std::uint32_t attributes) { return (attributes & io::FileAttributeReparsePoint) != 0; }

// Whether a folder on the folder's path, itself included and the root left out, is a link. A path
// that cannot be read counts as one.
bool linkOnThePath(ucstring folder) {
    try {
        while (!io::isVolumeRoot(folder)) {
            if (isLink(io::File::GetAttributes(folder))) return true;
            const size_t separator = folder.find_last_of(L'\\');
            if (separator == ucstring::npos) return true;
            folder.erase(separator);
        }
        return false;
    } catch (const io::IOException&) {
        return true;
    }
}

// Whether anything in the folder (with `withSubfolders`, at any depth below it) is a link. A folder
// that cannot be listed counts as holding one.
bool linkInTheFolder(const ucstring& folder, bool withSubfolders) {
    try {
        const ucstring prefix = folder.empty() || folder.back() == L'\\' ? folder : folder + L'\\';
        for (const io::FileSystemInfo& item : io::DirectoryInfo(folder).GetFileSystemInfos()) {
            if (isLink(item.Attributes)) return true;
            if (withSubfolders && (item.Attributes & io::FileAttributeDirectory) != 0 &&
                linkInTheFolder(prefix + item.Name, true))
                return true;
        }
        return false;
    } catch (const io::IOException&) {
        return true;
    }
}

}  // namespace

PrefsChangeWatch::~PrefsChangeWatch() { close(); }

bool PrefsChangeWatch::unchanged() {
    if (handle_ == nullptr) return false;
    const win::DWORD state = win::WaitForSingleObject(handle_, 0);
    if (state == win::WAIT_TIMEOUT) return trusted_;
    if (state != win::WAIT_OBJECT_0 || !win::FindNextChangeNotification(handle_)) close();
    return false;
}

void PrefsChangeWatch::cover(const ucstring& windowsFolder, bool withSubfolders) {
    const bool kept = handle_ != nullptr && folder_ == windowsFolder && withSubfolders_ == withSubfolders;
    if (!kept) {
        close();
        const win::HANDLE made =
            win::FindFirstChangeNotificationW(windowsFolder.c_str(), withSubfolders ? win::TRUE : win::FALSE, kNamesFilter);
        if (made == win::INVALID_HANDLE_VALUE) return;
        handle_ = made;
        folder_ = windowsFolder;
        withSubfolders_ = withSubfolders;
    }
    // Looked for once the watch runs, so that a link made after this look signals it.
    if (linkOnThePath(windowsFolder) || linkInTheFolder(windowsFolder, withSubfolders)) {
        close();
        return;
    }
    trusted_ = kept;
}

void PrefsChangeWatch::close() {
    if (handle_ != nullptr) win::FindCloseChangeNotification(handle_);
    handle_ = nullptr;
    folder_.clear();
    trusted_ = false;
}
