/*
 * Implements change-notification handles on inotify. watch walks the folder's path one name at a
 * time from the root, following links, and has each folder on the way watched for the next name;
 * it then watches the folder itself and, for a subtree watch, every folder below it. Waits poll
 * the descriptor and call tryAcquire, which drains queued events into take; take either marks the
 * path broken or lets takeInFolder match the change against the filter. The signal stays set until
 * rearm, which clears it only while the path is intact.
 */
#include "win/WinChangeNotification.h"

#include "io/NativePaths.h"
#include "win/KernelObjects.h"
#include "win/WinHandles.h"

#include <poll.h>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace win {
namespace {

// File systems whose every change, wherever it is made, reaches inotify.
bool deliversEveryChange(const std::string& folder) {
    // A folder that statfs cannot read counts as not delivering every change, so the callers fail
    // with ERROR_INVALID_FUNCTION.
    struct statfs info {};
    if (statfs(folder.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0x794C7630:  // overlayfs
        case 0xF2F52010:  // f2fs
        case 0x2FC12FC1:  // zfs
        case 0xCA451A4E:  // bcachefs
        case 0x3153464A:  // jfs
        case 0x52654973:  // reiserfs
        case 0x4D44:      // vfat, msdos
        case 0x2011BAB0:  // exfat
        case 0x7366746E:  // ntfs3
        case 0x73717368:  // squashfs
        case 0x9660:      // iso9660
            return true;
        default:
            return false;
    }
}

class ChangeNotificationObject : public detail::KernelObject {
public:
    ChangeNotificationObject(DWORD filter, bool subtree)
        : _filter(filter), _subtree(subtree), _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~ChangeNotificationObject() override {
        if (_fd >= 0) close(_fd);
    }

    // Watches the folder and everything its path walks through; the error for GetLastError on failure.
    DWORD watch(const std::string& folder) {
        if (_fd < 0) return errno == EMFILE || errno == ENFILE ? ERROR_TOO_MANY_OPEN_FILES : ERROR_NOT_ENOUGH_MEMORY;
        std::deque<std::string> rest;
        splitInto(folder, rest, false);
        // The walk starts at the root, and `at` only ever takes folders that lstat found to be
        // directories, so it holds no links.
        std::string at = "/";
        // Links followed during the walk; more than 40 fails with ERROR_PATH_NOT_FOUND.
        int links = 0;
        while (!rest.empty()) {
            const std::string name = rest.front();
            rest.pop_front();
            if (name == "..") {
                const size_t slash = at.find_last_of('/');
                // Textual parent of a link-free path: /a/b becomes /a, and /a or / becomes /.
                at = slash == 0 || slash == std::string::npos ? "/" : at.substr(0, slash);
                continue;
            }
            // The folder is watched for the name before lstat examines the entry, so a change made
            // after the check still reaches the queue.
            const DWORD error = watchName(at, name);
            if (error != ERROR_SUCCESS) return error;
            std::string child = at;
            if (child.size() > 1) child.push_back('/');
            child.append(name);
            struct stat info {};
            if (lstat(child.c_str(), &info) != 0) return ERROR_PATH_NOT_FOUND;
            if (S_ISLNK(info.st_mode)) {
                char target[PATH_MAX];
                const ssize_t size = readlink(child.c_str(), target, sizeof target);
                if (size <= 0 || ++links > 40) return ERROR_PATH_NOT_FOUND;
                const std::string text(target, static_cast<size_t>(size));
                // The target's names go in front of the rest: at /a, a link l to b/c with rest [x]
                // leaves rest [b, c, x], resolved from /a; an absolute target restarts at the
                // root.
                splitInto(text, rest, true);
                if (text[0] == '/') at.assign(1, '/');
                continue;
            }
            if (!S_ISDIR(info.st_mode)) return ERROR_PATH_NOT_FOUND;
            at = child;
        }
        // watchName checked each folder that led here, but not the final one.
        if (!deliversEveryChange(at)) return ERROR_INVALID_FUNCTION;
        // inotify keeps one watch per folder, so IN_MASK_ADD merges with a mask an ancestor watch
        // already set on it (as for /a/b/..) instead of replacing it.
        const int wd = inotify_add_watch(_fd, at.c_str(), folderMask() | IN_DELETE_SELF | IN_MOVE_SELF);
        if (wd < 0) return watchError();
        _folderWatch = wd;
        _folder = at;
        return _subtree ? watchBelow(at) : ERROR_SUCCESS;
    }

    // Ignores the thread and never clears the signal, so every wait finds the handle signalled
    // until rearm. _lock, not the kernel lock, serializes concurrent waits on the same handle.
    bool tryAcquire(DWORD, DWORD& outcome) override {
        std::lock_guard guard(_lock);
        if (!_signalled) drain();
        if (!_signalled) return false;
        outcome = WAIT_OBJECT_0;
        return true;
    }

    bool ownWait(DWORD milliseconds, DWORD& outcome) override {
        // Every path through ownWait returns true, so WaitForSingleObject never uses the
        // kernel-lock wait for this object.
        if (tryAcquire(0, outcome)) return true;
        if (milliseconds == 0) {
            outcome = WAIT_TIMEOUT;
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            int timeout = -1;
            if (milliseconds != INFINITE) {
                // Rounded up, so 0.3 ms left polls for 1 ms instead of 0, which would spin; poll
                // takes an int, hence the INT_MAX bound.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) break;
                timeout = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
            }
            struct pollfd ready {_fd, POLLIN, 0};
            // An interrupted poll goes round again; any other failure ends the wait as a timeout.
            if (poll(&ready, 1, timeout) < 0 && errno != EINTR) break;
            // Readable only means events are queued; events that match no filter leave the handle
            // unsignalled, and the loop polls again.
            if (tryAcquire(0, outcome)) return true;
        }
        outcome = WAIT_TIMEOUT;
        return true;
    }

    bool rearm() {
        std::lock_guard guard(_lock);
        // Once the path broke, the signal is left set, so later waits keep returning at once.
        if (_pathChanged) return false;
        _signalled = false;
        return true;
    }

private:
    static constexpr DWORD kAttributeFilters = FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                               FILE_NOTIFY_CHANGE_LAST_ACCESS | FILE_NOTIFY_CHANGE_CREATION |
                                               FILE_NOTIFY_CHANGE_SECURITY;

    uint32_t folderMask() const {
        uint32_t mask = IN_ONLYDIR | IN_MASK_ADD;
        // A subtree watch adds the folders made or moved in below, so it hears of them whatever the filter.
        if (_subtree || (_filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)) != 0)
            mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        if ((_filter & kAttributeFilters) != 0) mask |= IN_ATTRIB;
        if ((_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0) mask |= IN_MODIFY;
        return mask;
    }

    // Watches every folder below `folder` (links not followed); a folder on another file system
    // must deliver every change too.
    DWORD watchBelow(const std::string& folder) {
        struct stat top {};
        if (lstat(folder.c_str(), &top) != 0) return ERROR_SUCCESS;  // gone meanwhile: its parent reported it
        DIR* listing = opendir(folder.c_str());
        if (listing == nullptr) return ERROR_SUCCESS;
        std::vector<std::string> children;
        while (const struct dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string child = folder + (folder == "/" ? "" : "/") + name;
            struct stat info {};
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) children.push_back(child);
        }
        closedir(listing);
        for (const std::string& child : children) {
            struct stat info {};
            if (lstat(child.c_str(), &info) != 0) continue;
            // A child with another device number is a mount point; one unsuitable mounted folder
            // fails the whole watch.
            if (info.st_dev != top.st_dev && !deliversEveryChange(child)) return ERROR_INVALID_FUNCTION;
            // IN_DONT_FOLLOW keeps a link that replaced the child since lstat from being followed;
            // a child gone or replaced meanwhile is skipped.
            const int wd = inotify_add_watch(_fd, child.c_str(), folderMask() | IN_DONT_FOLLOW);
            if (wd < 0) {
                if (errno == ENOENT || errno == ENOTDIR) continue;
                return watchError();
            }
            _below[wd] = child;
            const DWORD error = watchBelow(child);
            if (error != ERROR_SUCCESS) return error;
        }
        return ERROR_SUCCESS;
    }

    static void splitInto(const std::string& path, std::deque<std::string>& rest, bool atFront) {
        std::deque<std::string> parts;
        size_t start = 0;
        // Example: /a//./b gives [a, b]; start may reach the size, so the part after the last
        // slash is looked at too.
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string part = path.substr(start, end - start);
            if (!part.empty() && part != ".") parts.push_back(part);
            start = end + 1;
        }
        if (atFront) rest.insert(rest.begin(), parts.begin(), parts.end());
        else rest.insert(rest.end(), parts.begin(), parts.end());
    }

    static DWORD watchError() {
        return errno == ENOSPC || errno == EMFILE ? ERROR_TOO_MANY_OPEN_FILES : ERROR_PATH_NOT_FOUND;
    }

    // The folder `at` is watched for the entry `name` coming, going or being replaced, and for its own end.
    DWORD watchName(const std::string& at, const std::string& name) {
        // Every folder on the path must be on a file system that delivers every change.
        if (!deliversEveryChange(at)) return ERROR_INVALID_FUNCTION;
        const int wd = inotify_add_watch(_fd, at.c_str(),
                                         IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                             IN_MOVE_SELF | IN_ONLYDIR | IN_MASK_ADD);
        if (wd < 0) return watchError();
        _pathNames[wd].insert(name);
        return ERROR_SUCCESS;
    }

    // Reads every event queued so far; lock held.
    void drain() {
        // 4096 bytes hold at least one event with the longest name, and the alignment makes the
        // cast below valid; the loop reads until the non-blocking read finds the queue empty.
        alignas(struct inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = read(_fd, buffer, sizeof buffer);
            if (size <= 0) return;
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                take(*event);
                at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            }
        }
    }

    void take(const struct inotify_event& event) {
        // Order matters: watches below the folder first, then events that break the path, then
        // names on the path, then the folder's own changes.
        const auto below = _below.find(event.wd);
        if (below != _below.end()) {
            // Its removal or move is reported by the folder above it.
            if ((event.mask & IN_IGNORED) != 0) _below.erase(below);
            else if ((event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) == 0) takeInFolder(event, below->second);
            return;
        }
        // An overflow means events were lost, and the end of the folder or of an ancestor means
        // the path no longer leads here; both mark the handle for good.
        if ((event.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
            _signalled = _pathChanged = true;
            return;
        }
        const auto names = _pathNames.find(event.wd);
        // Example: watching /a/b, the root's watch holds the name a, so renaming /a to /c breaks
        // the path, while creating /d is ignored.
        if (names != _pathNames.end() && event.len > 0 && names->second.count(event.name) != 0) {
            _signalled = _pathChanged = true;
            return;
        }
        // Only the folder's own watch counts changes; events in an ancestor about other names fall
        // through unused.
        if (event.wd == _folderWatch) takeInFolder(event, _folder);
    }

    // A change in the watched folder or, for a subtree watch, in a folder below it.
    void takeInFolder(const struct inotify_event& event, const std::string at) {
        const bool folder = (event.mask & IN_ISDIR) != 0;
        // A folder that came below is watched from now on (best effort: one that cannot be is left out).
        if (_subtree && folder && event.len > 0 && (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
            const std::string child = at + (at == "/" ? "" : "/") + event.name;
            const int wd = inotify_add_watch(_fd, child.c_str(), folderMask() | IN_DONT_FOLLOW);
            if (wd >= 0) {
                _below[wd] = child;
                watchBelow(child);
            }
        }
        if ((event.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) != 0) {
            // Example: with FILE_NOTIFY_CHANGE_FILE_NAME alone, a new file signals but mkdir does
            // not; a link counts as a file, since IN_ISDIR is not set for it.
            if ((_filter & (folder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME)) != 0) _signalled = true;
        } else if ((event.mask & IN_ATTRIB) != 0) {
            if ((_filter & kAttributeFilters) != 0) _signalled = true;
        } else if ((event.mask & IN_MODIFY) != 0) {
            if ((_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) != 0) _signalled = true;
        }
    }

    const DWORD _filter;
    const bool _subtree;
    const int _fd;
    int _folderWatch = -1;
    std::string _folder;
    std::map<int, std::string> _below;  // subtree watches: the folders below, by watch
    // Watches of the folders on the path, each with the names on the path that it looks after.
    std::map<int, std::set<std::string>> _pathNames;
    // Guards the descriptor's reads and both flags against waits on the same handle from several
    // threads.
    std::mutex _lock;
    bool _signalled = false;
    bool _pathChanged = false;
};

}  // namespace

HANDLE FindFirstChangeNotificationW(LPCWSTR pathName, BOOL watchSubtree, DWORD notifyFilter) {
    if (pathName == nullptr || notifyFilter == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    if (!io::linuxPathOf(pathName, &folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto object = std::make_shared<ChangeNotificationObject>(notifyFilter, watchSubtree != FALSE);
    // On failure the object is dropped here, and its destructor closes the descriptor along with
    // every watch on it.
    const DWORD error = object->watch(folder);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return detail::insertHandle(std::move(object));
}

BOOL FindNextChangeNotification(HANDLE changeHandle) {
    const auto object = detail::objectFromHandleAs<ChangeNotificationObject>(changeHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->rearm()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE changeHandle) {
    if (!detail::objectFromHandleAs<ChangeNotificationObject>(changeHandle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(changeHandle);
}

}  // namespace win
