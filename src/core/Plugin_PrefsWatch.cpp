#include "core/Plugin_PrefsWatch.h"

#include "win/WinChangeNotification.h"
#include "win/WinHandles.h"

namespace {

constexpr win::DWORD kNamesFilter =
    win::FILE_NOTIFY_CHANGE_FILE_NAME | win::FILE_NOTIFY_CHANGE_DIR_NAME | win::FILE_NOTIFY_CHANGE_ATTRIBUTES;
constexpr win::DWORD kWritesFilter = win::FILE_NOTIFY_CHANGE_SIZE | win::FILE_NOTIFY_CHANGE_LAST_WRITE;

}  // namespace

PrefsChangeWatch::~PrefsChangeWatch() { close(); }

bool PrefsChangeWatch::unchanged() {
    if (handle_ == nullptr) return false;
    const win::DWORD state = win::WaitForSingleObject(handle_, 0);
    if (state == win::WAIT_TIMEOUT) return trusted_;
    if (state != win::WAIT_OBJECT_0 || !win::FindNextChangeNotification(handle_)) close();
    return false;
}

void PrefsChangeWatch::cover(const ucstring& windowsFolder, bool withSubfolders, bool writesToo) {
    if (handle_ != nullptr && folder_ == windowsFolder && withSubfolders_ == withSubfolders && writesToo_ == writesToo) {
        trusted_ = true;
        return;
    }
    close();
    const win::HANDLE made = win::FindFirstChangeNotificationW(windowsFolder.c_str(), withSubfolders ? win::TRUE : win::FALSE,
                                                               kNamesFilter | (writesToo ? kWritesFilter : 0));
    if (made == win::INVALID_HANDLE_VALUE) return;
    handle_ = made;
    folder_ = windowsFolder;
    withSubfolders_ = withSubfolders;
    writesToo_ = writesToo;
}

void PrefsChangeWatch::close() {
    if (handle_ != nullptr) win::FindCloseChangeNotification(handle_);
    handle_ = nullptr;
    folder_.clear();
    trusted_ = false;
}
