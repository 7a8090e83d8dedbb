/*
 * Implements System.IO's File, Directory, FileInfo and DirectoryInfo, plus an exclusive FileLock,
 * over Linux paths mapped from Windows paths. Each operation that can fail first calls enter,
 * which runs the shared hook, counts the call under the operation's name and throws any fault
 * armed for that count. errno values become IOException with .NET-style messages through
 * throwErrno. stateLock guards the counts, the faults and the hook, which FileStream's failure
 * checks also use. A desktop reset clears all three.
 */
#include "io/FileSystem.h"

#include "io/FileIdentity.h"
#include "io/IoException.h"
#include "io/IoText.h"
#include "io/NativePaths.h"
#include "win/Desktop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace io {
namespace {

// callsAtSet is the operation's call count when the fault was injected, so onCall counts from that
// moment.
struct ArmedFault {
    FileFault fault;
    int callsAtSet = 0;
};

struct FileSystemState {
    // Keyed by operation name. Counts keep growing until resetFileSystem, and clearFileFaults
    // leaves them alone.
    std::map<std::string, int> calls;
    std::vector<ArmedFault> faults;
    FileOperationHook hook;
};

std::mutex stateLock;

FileSystemState& state() {
    static FileSystemState instance;
    return instance;
}

// Counts the call and throws the fault armed for it, if any.
void enter(const std::string& operation) {
    runFileOperationHook(operation);
    std::wstring message;
    bool fails = false;
    {
        std::lock_guard<std::mutex> hold(stateLock);
        // Example: with 3 calls already made when a fault with onCall 2 was injected, the 5th call
        // overall fails (5 - 3 = 2). If the fault is persistent, every call after that fails too.
        // When several faults match, the last one in the list gives the message.
        const int call = ++state().calls[operation];
        for (const ArmedFault& armed : state().faults) {
            if (armed.fault.operation != operation) continue;
            const int nth = call - armed.callsAtSet;
            if (nth == armed.fault.onCall || (armed.fault.persistent && nth > armed.fault.onCall)) {
                fails = true;
                message = armed.fault.message;
            }
        }
    }
    // The throw happens after the lock is released, so no mutex is held while the exception
    // unwinds.
    if (fails) throw IOException(message);
}

[[noreturn]] void throwPartMissing(const std::wstring& path) {
    throw IOException(L"Could not find a part of the path '" + path + L"'.");
}

// Validates the characters and throws the missing-path message when the path cannot be mapped.
// tryLinuxOf only tries the mapping and skips the character check.
std::string linuxOf(const std::wstring& path) {
    checkPathCharacters(path);
    std::string linux;
    if (!linuxPathOf(path, &linux)) throwPartMissing(path);
    return linux;
}

bool tryLinuxOf(const std::wstring& path, std::string* out) { return linuxPathOf(path, out); }

[[noreturn]] void throwErrno(int error, const std::wstring& path) {
    if (error == ENOENT) throw IOException(L"Could not find file '" + path + L"'.");
    if (error == EEXIST) throw IOException(L"The file '" + path + L"' already exists.");
    if (error == ENOTEMPTY) throw IOException(L"The directory is not empty. : '" + path + L"'");
    throw IOException(wideFromUtf8(std::strerror(error)) + L" : '" + path + L"'");
}

// Converts to the local time zone. Nanoseconds are cut down to whole milliseconds, so 999,999,999
// ns gives 999 ms.
DateTime localTimeOf(const struct timespec& when) {
    struct tm parts {};
    const time_t seconds = when.tv_sec;
    localtime_r(&seconds, &parts);
    DateTime result;
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.millisecond = static_cast<int>(when.tv_nsec / 1000000);
    return result;
}

struct ItemTimes {
    DateTime created;
    DateTime written;
};

// One item's times from a statx answer that asked for them.
ItemTimes timesOf(const struct statx& info) {
    // Falls back to the last-write time when the file system reports no birth time, so a creation
    // time is never empty.
    const struct statx_timestamp& born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    ItemTimes times;
    times.created = localTimeOf({static_cast<time_t>(born.tv_sec), born.tv_nsec});
    times.written = localTimeOf({static_cast<time_t>(info.stx_mtime.tv_sec), info.stx_mtime.tv_nsec});
    return times;
}

// Links followed.
bool readTimes(const std::string& linux, ItemTimes* out, int* outError, mode_t* outMode = nullptr) {
    struct statx info {};
    // Flags 0 follow links, so the times belong to the link's target.
    if (statx(AT_FDCWD, linux.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        *outError = errno;
        return false;
    }
    if (outMode != nullptr) *outMode = info.stx_mode;
    *out = timesOf(info);
    return true;
}

// Follows links. A path that cannot be mapped, or an item that is missing, gives false rather than
// throwing.
bool isKind(const std::wstring& path, mode_t kind) {
    std::string linux;
    struct stat info {};
    if (!tryLinuxOf(path, &linux) || stat(linux.c_str(), &info) != 0) return false;
    return (info.st_mode & S_IFMT) == kind;
}

DateTime itemTime(const std::wstring& path, bool creation) {
    const std::string linux = linuxOf(path);
    ItemTimes times;
    int error = 0;
    if (!readTimes(linux, &times, &error)) throwErrno(error, path);
    return creation ? times.created : times.written;
}

// Copies the bytes of an open file into a new file that must not exist yet.
void copyBytes(const std::string& from, const std::string& to, const std::wstring& toPath) {
    // Both descriptors are closed on every path that leaves this function. On a failure after the
    // destination was created, the partial copy is removed.
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throwErrno(errno, toPath);
    struct stat info {};
    if (fstat(in, &info) != 0) {
        const int error = errno;
        close(in);
        throwErrno(error, toPath);
    }
    // O_EXCL makes an existing destination fail with EEXIST, which becomes the already-exists
    // message. The new file takes the source's permission bits, minus the umask.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        close(in);
        throwErrno(error, toPath);
    }
    int error = 0;
    // The kernel copies where it can (no trip through user space); a file system or kernel that
    // cannot, before the first byte, falls back to reading and writing.
    bool kernelCopy = true;
    bool copiedAny = false;
    while (kernelCopy) {
        // Each call asks for up to 1 GiB, and the loop ends when a call returns 0 at the end of
        // the source.
        const ssize_t got = copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
        if (got > 0) {
            copiedAny = true;
        } else if (got == 0) {
            break;
        } else if (errno == EINTR) {
            continue;
        } else if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                                  errno == EBADF || errno == EPERM)) {
            kernelCopy = false;
        } else {
            error = errno;
            break;
        }
    }
    char buffer[65536];
    while (!kernelCopy && error == 0) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) error = errno;
            break;
        }
        for (ssize_t done = 0; done < got && error == 0;) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            // An interrupted write is retried for the remaining bytes, while any other error ends
            // both loops.
            if (put < 0 && errno != EINTR) error = errno;
            if (put > 0) done += put;
        }
        if (error != 0) break;
    }
    // The copy keeps the source's last-write time, as the Windows copy does (best effort: a file
    // system that cannot set it still gets the bytes).
    if (error == 0) {
        // UTIME_OMIT leaves the access time alone. The result of futimens is ignored on purpose.
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        futimens(out, times);
    }
    close(in);
    // A failing close of the destination is reported, because written data can fail to land at
    // close.
    if (close(out) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(to.c_str());
        throwErrno(error, toPath);
    }
}

// rename that never replaces; false with EXDEV when the two lie on different file systems.
bool renameNoReplace(const std::string& from, const std::string& to, int* outError) {
    // Tries the atomic no-replace rename first. If the file system does not support it (EINVAL) or
    // the kernel lacks it (ENOSYS), it checks with lstat, so even a dangling link counts as
    // present, and then does a plain rename.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    *outError = errno;
    if (*outError != EINVAL && *outError != ENOSYS) return false;
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0) {
        *outError = EEXIST;
        return false;
    }
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    *outError = errno;
    return false;
}

std::string driveRootOf(const std::wstring& path) {
    // "C:\x" maps to the Linux path of "C:\". Any path without a drive letter gives an empty
    // string, so two such paths count as having the same root.
    if (path.size() >= 2 && path[1] == L':') return linuxOf(path.substr(0, 2) + L"\\");
    return std::string();
}

// Registers resetFileSystem with the desktop reset during static initialization.
const bool joinedDesktopReset = [] {
    win::addDesktopResetHook([] { resetFileSystem(); });
    return true;
}();

}  // namespace

// Also true for a dangling link, since stat fails but lstat finds the link. A link to a folder
// gives false.
bool File::Exists(const std::wstring& path) {
    if (isKind(path, S_IFREG)) return true;
    std::string linux;
    struct stat info {};
    return tryLinuxOf(path, &linux) && stat(linux.c_str(), &info) != 0 && lstat(linux.c_str(), &info) == 0 &&
           S_ISLNK(info.st_mode);
}

void File::Create(const std::wstring& path) {
    enter("File.Create");
    // Truncates an existing file. A new file is created with 0666 minus the umask.
    const int fd = open(linuxOf(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throwErrno(errno, path);
    if (close(fd) != 0) throwErrno(errno, path);
}

// Counts under the same "File.Create" name as Create, so one armed fault covers both.
std::uint64_t File::CreateNew(const std::wstring& path) {
    enter("File.Create");
    const int fd = open(linuxOf(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throwErrno(errno, path);
    struct stat info {};
    // The fstat errno is saved before close can change it. A close failure reports close's errno,
    // and otherwise the fstat error is reported.
    const bool known = fstat(fd, &info) == 0;
    const int error = errno;
    if (close(fd) != 0 || !known) throwErrno(known ? errno : error, path);
    return fileIdentity(major(info.st_dev), minor(info.st_dev), info.st_ino);
}

void File::Delete(const std::wstring& path) {
    enter("File.Delete");
    const std::string linux = linuxOf(path);
    struct stat info {};
    // lstat, so a link is removed itself and its target stays.
    if (lstat(linux.c_str(), &info) != 0) {
        if (errno == ENOENT) return;  // .NET: deleting a missing file is no error
        throwErrno(errno, path);
    }
    if (S_ISDIR(info.st_mode)) throw IOException(L"Access to the path '" + path + L"' is denied.");
    if (unlink(linux.c_str()) != 0) throwErrno(errno, path);
}

void File::Copy(const std::wstring& source, const std::wstring& destination) {
    enter("File.Copy");
    const std::string from = linuxOf(source);
    const std::string to = linuxOf(destination);
    // The check follows links, so a link to a plain file is copied as the target's bytes.
    if (!isKind(source, S_IFREG)) throw IOException(L"Could not find file '" + source + L"'.");
    copyBytes(from, to, destination);
}

void File::Move(const std::wstring& source, const std::wstring& destination) {
    enter("File.Move");
    const std::string from = linuxOf(source);
    const std::string to = linuxOf(destination);
    // Exists also accepts a dangling link, which the rename can move as it is.
    if (!Exists(source)) throw IOException(L"Could not find file '" + source + L"'.");
    int error = 0;
    if (renameNoReplace(from, to, &error)) return;
    if (error == EEXIST) throw IOException(L"Cannot create a file when that file already exists.");
    // Across file systems the file is copied and the source removed. If removing the source fails,
    // the copy is deleted so that only one of the two remains.
    if (error != EXDEV) throwErrno(error, destination);
    copyBytes(from, to, destination);
    if (unlink(from.c_str()) != 0) {
        error = errno;
        unlink(to.c_str());
        throwErrno(error, source);
    }
}

DateTime File::GetCreationTime(const std::wstring& path) {
    enter("File.GetCreationTime");
    return itemTime(path, true);
}

DateTime File::GetLastWriteTime(const std::wstring& path) {
    enter("File.GetLastWriteTime");
    return itemTime(path, false);
}

void File::SetOwnerOnlyAccess(const std::wstring& path) {
    enter("File.SetOwnerOnlyAccess");
    const std::string linux = linuxOf(path);
    // The path form follows links and does not check what the mode ended up being.
    if (chmod(linux.c_str(), S_IRUSR | S_IWUSR) != 0) throwErrno(errno, path);
}

void File::SetOwnerOnlyAccess(int fd, const std::wstring& path) {
    enter("File.SetOwnerOnlyAccess");
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) throwErrno(errno, path);
    struct stat info {};
    if (fstat(fd, &info) != 0) throwErrno(errno, path);
    // The descriptor form reads the mode back, because some file systems accept fchmod but still
    // report group or other bits. Those cases throw instead of leaving the file open to others.
    if ((info.st_mode & 077) != 0)
        throw IOException(L"The file system keeps no access rights, so the file would be readable by others: '" +
                          path + L"'");
}

std::uint32_t File::GetAttributes(const std::wstring& path) {
    enter("File.GetAttributes");
    const std::string linux = linuxOf(path);
    struct stat info {};
    // lstat, so a link reports ReparsePoint, plus Directory when its target is a folder. An item
    // with neither flag reports Normal.
    if (lstat(linux.c_str(), &info) != 0) throwErrno(errno, path);
    std::uint32_t attributes = 0;
    if (S_ISLNK(info.st_mode)) {
        struct stat target {};
        attributes |= FileAttributeReparsePoint;
        if (stat(linux.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) attributes |= FileAttributeDirectory;
    } else if (S_ISDIR(info.st_mode)) {
        attributes |= FileAttributeDirectory;
    }
    return attributes == 0 ? FileAttributeNormal : attributes;
}

bool Directory::Exists(const std::wstring& path) { return isKind(path, S_IFDIR); }

void Directory::CreateDirectory(const std::wstring& path) {
    enter("Directory.CreateDirectory");
    const std::string linux = linuxOf(path);
    // Creates each prefix that ends at a '/', then the full path. Example: "/a/b" runs mkdir "/a",
    // then "/a/b", and folders that already exist are skipped. Starting at 1 skips the empty
    // prefix before the leading slash.
    for (std::size_t at = 1; at <= linux.size(); ++at) {
        if (at != linux.size() && linux[at] != '/') continue;
        const std::string step = linux.substr(0, at);
        if (mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) throwErrno(errno, path);
    }
    struct stat info {};
    // If something that is not a folder already stands at the path, it is reported as already
    // existing.
    if (stat(linux.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) throwErrno(EEXIST, path);
}

void Directory::Delete(const std::wstring& path) {
    enter("Directory.Delete");
    const std::string linux = linuxOf(path);
    // As on Windows, a drive or share root is never removed, empty or not.
    if (isVolumeRoot(path)) throw IOException(L"Access to the path '" + path + L"' is denied.");
    struct stat info {};
    // lstat, so a link, even one to a folder, is unlinked and its target is left alone.
    if (lstat(linux.c_str(), &info) != 0) throwPartMissing(path);
    if (S_ISLNK(info.st_mode)) {
        if (unlink(linux.c_str()) != 0) throwErrno(errno, path);
        return;
    }
    // rmdir removes only empty folders, and a non-empty one gives ENOTEMPTY, which has its own
    // message.
    if (rmdir(linux.c_str()) != 0) throwErrno(errno, path);
}

void Directory::Move(const std::wstring& source, const std::wstring& destination) {
    enter("Directory.Move");
    const std::string from = linuxOf(source);
    const std::string to = linuxOf(destination);
    // Roots are compared before anything else is checked. A rename that the kernel refuses with
    // EXDEV gets the same message.
    if (driveRootOf(source) != driveRootOf(destination)) {
        throw IOException(L"Source and destination path must have identical roots. Move will not work across volumes.");
    }
    if (!isKind(source, S_IFDIR)) throwPartMissing(source);
    int error = 0;
    if (renameNoReplace(from, to, &error)) return;
    if (error == EEXIST) throw IOException(L"Cannot create a file when that file already exists.");
    if (error == EXDEV) {
        throw IOException(L"Source and destination path must have identical roots. Move will not work across volumes.");
    }
    throwErrno(error, destination);
}

DateTime Directory::GetCreationTime(const std::wstring& path) {
    enter("Directory.GetCreationTime");
    return itemTime(path, true);
}

DateTime Directory::GetLastWriteTime(const std::wstring& path) {
    enter("Directory.GetLastWriteTime");
    return itemTime(path, false);
}

void FileInfo::refresh() const {
    // Reads the file once, so later calls see the cached answer until a new FileInfo is made. If
    // the statx fails, nothing is stored, so the item reads as missing.
    if (refreshed_) return;
    refreshed_ = true;
    std::string linux;
    if (!tryLinuxOf(path_, &linux)) return;
    // One status read; a time is converted only when asked for.
    struct statx info {};
    if (statx(AT_FDCWD, linux.c_str(), 0, STATX_TYPE | STATX_MTIME | STATX_CTIME | STATX_INO, &info) != 0) return;
    // Only plain files count as existing. For a folder, every getter returns its empty value.
    exists_ = S_ISREG(info.stx_mode);
    lastWriteSeconds_ = info.stx_mtime.tv_sec;
    lastWriteNanoseconds_ = static_cast<std::int32_t>(info.stx_mtime.tv_nsec);
    changeSeconds_ = info.stx_ctime.tv_sec;
    changeNanoseconds_ = static_cast<std::int32_t>(info.stx_ctime.tv_nsec);
    fileIndex_ = fileIdentity(info.stx_dev_major, info.stx_dev_minor, info.stx_ino);
}

bool FileInfo::Exists() const {
    refresh();
    return exists_;
}

DateTime FileInfo::LastWriteTime() const {
    refresh();
    if (!exists_) return DateTime();
    return localTimeOf({static_cast<time_t>(lastWriteSeconds_), lastWriteNanoseconds_});
}

std::int64_t FileInfo::LastWriteFileTimeUtc() const {
    refresh();
    if (!exists_) return 0;
    constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;  // 1970-01-01 in 100 ns steps since 1601
    // Example: 1 s and 500 ns after the Unix epoch gives 116444736000000000 + 10000000 + 5.
    // Anything below 100 ns is dropped.
    return kUnixEpochInFileTime + lastWriteSeconds_ * 10000000 + lastWriteNanoseconds_ / 100;
}

std::uint64_t FileInfo::FileIndex() const {
    refresh();
    return exists_ ? fileIndex_ : 0;
}

std::int64_t FileInfo::ChangeFileTimeUtc() const {
    refresh();
    if (!exists_) return 0;
    constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;
    return kUnixEpochInFileTime + changeSeconds_ * 10000000 + changeNanoseconds_ / 100;
}

std::int64_t FileInfo::Length() const {
    // Unlike the cached getters, this reads the file again on every call and throws when it is
    // missing or is not a plain file.
    enter("FileInfo.Length");
    const std::string linux = linuxOf(path_);
    struct stat info {};
    if (stat(linux.c_str(), &info) != 0) throwErrno(errno, path_);
    if (!S_ISREG(info.st_mode)) throw IOException(L"Could not find file '" + path_ + L"'.");
    return static_cast<std::int64_t>(info.st_size);
}

FileLock::FileLock(const std::wstring& path, std::uint32_t waitMsec) {
    enter("FileLock");
    const std::string linux = linuxOf(path);
    // Never waits on what lies at the path (a FIFO without a writer, a device): anything but a plain
    // file is refused once open.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    // A created lock file is 0600. O_NOFOLLOW makes a link at the path fail rather than lock its
    // target.
    fd_ = ::open(linux.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    if (fd_ < 0) {
        // A lock needs no writing: a lock file the user may only read locks as well.
        const int writeError = errno;
        if (writeError == EACCES || writeError == EPERM || writeError == EROFS)
            fd_ = ::open(linux.c_str(), O_RDONLY | kFlags);
        // If the read-only retry also fails, the error from the first attempt is reported.
        if (fd_ < 0) throwErrno(writeError, path);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw notPlainFile(path);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMsec);
    // Polls every 5 ms until the deadline. With waitMsec 0 there is exactly one try. EINTR counts
    // as busy and is retried. The lock belongs to this open descriptor, so another FileLock on the
    // same file in this process also waits.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // An error other than busy or interrupted is thrown as it is. A timeout gives the locked
        // message.
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            if (error != EWOULDBLOCK && error != EINTR) throwErrno(error, path);
            throw IOException(L"The file '" + path + L"' is locked by another process.");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

DirectoryInfo::DirectoryInfo(std::wstring path) : path_(std::move(path)) {
    enter("DirectoryInfo");
    // Follows links, so a link to a folder is accepted.
    if (!isKind(path_, S_IFDIR)) throwPartMissing(path_);
}

// One statx per entry, relative to the open folder (no path walk per entry); a link costs one more
// call, to learn whether it points at a folder.
std::vector<FileSystemInfo> DirectoryInfo::GetFileSystemInfos() const {
    enter("DirectoryInfo.GetFileSystemInfos");
    const std::string linux = linuxOf(path_);
    // The folder is opened once, and every statx below is made relative to this descriptor.
    const int folderFd = open(linux.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) throwErrno(errno, path_);
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(fdopendir(folderFd), closedir);  // closes folderFd too
    if (folder == nullptr) {
        const int error = errno;
        // fdopendir failed, so the unique_ptr holds null and will not close the descriptor. It is
        // closed here instead.
        close(folderFd);
        throwErrno(error, path_);
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder.get())) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.emplace_back(name);
    }
    // Sorted by byte order of the UTF-8 names, so the listing order is stable whatever order
    // readdir returns.
    std::sort(names.begin(), names.end());
    std::vector<FileSystemInfo> items;
    items.reserve(names.size());
    for (const std::string& name : names) {
        struct statx info {};
        if (statx(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
            continue;  // gone since it was listed
        }
        FileSystemInfo item;
        item.Name = wideFromUtf8(name);
        if (S_ISLNK(info.stx_mode)) {
            struct stat target {};
            item.Attributes = FileAttributeReparsePoint;
            // Follows the link to learn whether its target is a folder. A dangling link stays a
            // ReparsePoint only.
            if (fstatat(folderFd, name.c_str(), &target, 0) == 0 && S_ISDIR(target.st_mode)) {
                item.Attributes |= FileAttributeDirectory;
            }
        } else if (S_ISDIR(info.stx_mode)) {
            item.Attributes = FileAttributeDirectory;
        } else {
            item.Attributes = FileAttributeNormal;
            // Only plain items get a Length. Folders and links keep the default.
            item.Length = static_cast<std::int64_t>(info.stx_size);
        }
        // Names starting with a dot are marked Hidden, as Unix hides them.
        if (name[0] == '.') item.Attributes |= FileAttributeHidden;
        // For a link, the times are the link's own, because the statx above did not follow it.
        const ItemTimes times = timesOf(info);
        item.CreationTime = times.created;
        item.LastWriteTime = times.written;
        items.push_back(std::move(item));
    }
    return items;
}

void injectFileFault(const FileFault& fault) {
    std::lock_guard<std::mutex> hold(stateLock);
    // Records the operation's current call count, so the fault's onCall counts from this moment.
    state().faults.push_back({fault, state().calls[fault.operation]});
}

void clearFileFaults() {
    std::lock_guard<std::mutex> hold(stateLock);
    state().faults.clear();
}

int fileOperationCalls(const std::string& operation) {
    std::lock_guard<std::mutex> hold(stateLock);
    const auto found = state().calls.find(operation);
    return found == state().calls.end() ? 0 : found->second;
}

void setFileOperationHook(FileOperationHook hook) {
    std::lock_guard<std::mutex> hold(stateLock);
    state().hook = std::move(hook);
}

// The hook is copied under the lock and called after it is released, so it may call back into
// functions that take stateLock without deadlocking.
void runFileOperationHook(const std::string& operation) {
    FileOperationHook hook;
    {
        std::lock_guard<std::mutex> hold(stateLock);
        hook = state().hook;
    }
    if (hook) hook(operation);
}

void resetFileSystem() {
    std::lock_guard<std::mutex> hold(stateLock);
    // Drops counts, faults and the hook together, so onCall counts begin again from zero.
    state() = FileSystemState{};
}

}  // namespace io
