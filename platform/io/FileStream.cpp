/*
 * Implements FileStream with a plain POSIX descriptor, and keeps one process-wide state behind a
 * mutex that holds the armed failures for each operation and, for each Linux path, the count of
 * open readers and writers. The constructor checks for an armed failure, maps the path, and claims
 * sharing before it calls open, then gives the claim back on any failure after that. Every
 * operation but Position, Length and FileIndex checks for its failure first. Close, and the
 * destructor, give the sharing back. A desktop reset empties both maps.
 */
#include "io/FileStream.h"

#include "io/FileIdentity.h"
#include "io/FileSystem.h"
#include "io/NativePaths.h"
#include "win/Desktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace io {
namespace {

// One armed failure. callsLeft counts down on each call, and the call that finds it at zero
// throws.
struct Failure {
    std::uint32_t callsLeft = 0;  // calls before the failing one
    std::wstring message;
    bool fromThenOn = false;
    bool armed = false;
};

// Sharing record for one path. It is erased as soon as both counts reach zero, so sharesNone lasts
// only while the file is open somewhere.
struct OpenFile {
    int readers = 0;
    int writers = 0;
    bool sharesNone = false;  // some opener lets nobody else in; the others let readers in
};

struct FileStreamState {
    std::mutex mutex;
    std::map<FileStreamOperation, Failure> failures;
    std::map<std::string, OpenFile> openFiles;
};

// Function-local static, so it is built on first use whatever order the static initializers run
// in.
FileStreamState& state() {
    static FileStreamState instance;
    return instance;
}

// Indexed by the FileStreamOperation value, so the order must match the enum exactly. These names
// are what the shared file-operation hook receives.
const char* const kOperationNames[] = {"FileStream.Open",  "FileStream.Read",  "FileStream.Write",
                                       "FileStream.Seek",  "FileStream.SetLength", "FileStream.Flush",
                                       "FileStream.Close", "FileStream.RenameOver", "FileStream.Sync"};

// The hook runs before the lock is taken. Example: failFileStreamOperation(Write, 3, m) leaves
// callsLeft at 2, so the next two Writes count it down and the third throws m. Without fromThenOn
// the entry is then erased, so the fourth Write goes through.
void checkFailure(FileStreamOperation operation) {
    runFileOperationHook(kOperationNames[static_cast<int>(operation)]);
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().failures.find(operation);
    if (found == state().failures.end() || !found->second.armed) return;
    Failure& failure = found->second;
    if (failure.callsLeft > 0) {
        --failure.callsLeft;
        return;
    }
    // The message is copied out first because erase destroys the Failure that holds it.
    const std::wstring message = failure.message;
    if (!failure.fromThenOn) state().failures.erase(found);
    throw IOException(message);
}

// Each byte of the C library's text becomes one wide character.
std::wstring systemMessage(int error) {
    const char* text = std::strerror(error);
    return std::wstring(text, text + std::strlen(text));
}

[[noreturn]] void throwSystemError(int error) { throw IOException(systemMessage(error)); }

std::wstring sharingViolation(const std::wstring& windowsPath) {
    return L"The process cannot access the file '" + windowsPath +
           L"' because it is being used by another process.";
}

bool writes(FileAccess access) { return access != FileAccess::Read; }

// Example: two readers opening with FileShare::Read both get in. A later writer is refused because
// the file is in use. If any opener asked for FileShare::None, even readers are refused until
// every stream on the path has closed.
void claimSharing(const std::string& linuxPath, const std::wstring& windowsPath, FileAccess access,
                  FileShare share) {
    std::lock_guard<std::mutex> lock(state().mutex);
    OpenFile& open = state().openFiles[linuxPath];
    const bool inUse = open.readers + open.writers > 0;
    // Every opener lets at most readers in, so a file in use refuses writers.
    const bool refused = inUse && (open.sharesNone || share == FileShare::None || writes(access));
    if (refused) throw IOException(sharingViolation(windowsPath));
    (writes(access) ? open.writers : open.readers) += 1;
    open.sharesNone = open.sharesNone || share == FileShare::None;
}

// A path with no record is skipped. This covers streams made by the descriptor constructor, which
// never claimed sharing.
void releaseSharing(const std::string& linuxPath, FileAccess access) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().openFiles.find(linuxPath);
    if (found == state().openFiles.end()) return;
    (writes(access) ? found->second.writers : found->second.readers) -= 1;
    if (found->second.readers + found->second.writers <= 0) state().openFiles.erase(found);
}

// No mode adds O_TRUNC, so an existing file keeps its bytes. FileMode::Open adds no O_CREAT, so a
// missing file fails with ENOENT.
int openFlags(FileMode mode, FileAccess access, FileTarget target) {
    int flags = O_CLOEXEC;
    if (target == FileTarget::PlainFileOnly) flags |= O_NONBLOCK | O_NOFOLLOW;
    flags |= access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    if (mode == FileMode::CreateNew) flags |= O_CREAT | O_EXCL;
    if (mode == FileMode::OpenOrCreate) flags |= O_CREAT;
    return flags;
}

// Runs during static initialization, so the reset hook is registered before any stream can exist.
const bool joinedDesktopReset = [] {
    win::addDesktopResetHook([] {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().failures.clear();
        state().openFiles.clear();
    });
    return true;
}();

}  // namespace

FileStream::FileStream(const std::wstring& windowsPath, FileMode mode, FileAccess access, FileShare share,
                       FileTarget target)
    : access_(access) {
    // Checked before the path is validated, so an armed Open failure throws even for a path that
    // is bad or cannot be mapped.
    checkFailure(FileStreamOperation::Open);
    checkPathCharacters(windowsPath);
    if (!linuxPathOf(windowsPath, &linuxPath_))
        throw IOException(L"Could not find a part of the path '" + windowsPath + L"'.");
    if (mode == FileMode::CreateNew && access == FileAccess::Read)
        throw IOException(L"Combining FileMode: CreateNew with FileAccess: Read is invalid.");
    // Claimed before open so that two threads cannot both pass the check. Every failure after this
    // point has to give the claim back.
    claimSharing(linuxPath_, windowsPath, access, share);
    const bool plainOnly = target == FileTarget::PlainFileOnly;
    // The permission argument only matters when the file is created, and the umask still applies
    // to it.
    fd_ = ::open(linuxPath_.c_str(), openFlags(mode, access, target), plainOnly ? 0600 : 0644);
    if (fd_ < 0) {
        // errno is saved before releaseSharing, whose locking could change it.
        const int error = errno;
        releaseSharing(linuxPath_, access_);
        if (error == ENOENT) throw IOException(L"Could not find file '" + windowsPath + L"'.");
        if (error == EISDIR) throw IOException(L"Access to the path '" + windowsPath + L"' is denied.");
        throwSystemError(error);
    }
    // A folder opens only for reading (writing fails with EISDIR above).
    struct stat info {};
    // On Linux, opening a folder read-only succeeds. It is refused here so that it gets the same
    // message as a write.
    if (access == FileAccess::Read && ::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        Close();
        throw IOException(L"Access to the path '" + windowsPath + L"' is denied.");
    }
    // O_NOFOLLOW and O_NONBLOCK only keep the open from following a link or blocking. This check
    // is the one that rejects FIFOs, devices and sockets.
    if (plainOnly && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        Close();
        throw notPlainFile(windowsPath);
    }
}

// Starts at the descriptor's current offset. If lseek fails and returns -1, the position is taken
// as 0.
FileStream::FileStream(int fd, std::string linuxPath)
    : fd_(fd), linuxPath_(std::move(linuxPath)), access_(FileAccess::Write), syncOnClose_(true) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    position_ = at > 0 ? at : 0;
}

// No sync and no error reporting here. Close is the path that reports failures.
FileStream::~FileStream() {
    if (fd_ < 0) return;
    ::close(fd_);
    releaseSharing(linuxPath_, access_);
}

std::int32_t FileStream::Read(std::uint8_t* buffer, std::int32_t count) {
    checkFailure(FileStreamOperation::Read);
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    // A count of zero or less returns 0 without a system call, after the failure and closed
    // checks.
    if (count <= 0) return 0;
    ssize_t got;
    // Interrupted reads are retried. A short read is returned as it is, so callers loop for more.
    do {
        got = ::read(fd_, buffer, static_cast<std::size_t>(count));
    } while (got < 0 && errno == EINTR);
    if (got < 0) throwSystemError(errno);
    position_ += got;
    return static_cast<std::int32_t>(got);
}

void FileStream::Write(const std::uint8_t* buffer, std::int32_t count) {
    checkFailure(FileStreamOperation::Write);
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd_, buffer + done, static_cast<std::size_t>(count - done));
        if (put < 0 && errno == EINTR) continue;
        // A write that puts zero bytes is treated as EIO so that the loop cannot spin forever. A
        // count of zero or less writes nothing.
        if (put <= 0) throwSystemError(put < 0 ? errno : EIO);
        done += put;
        position_ += put;
    }
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
    checkFailure(FileStreamOperation::Seek);
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::End ? SEEK_END : SEEK_CUR;
    const off_t moved = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (moved < 0) {
        // lseek reports EINVAL when the resulting offset would be negative.
        if (errno == EINVAL) throw IOException(L"An attempt was made to move the position before the beginning of the stream.");
        throwSystemError(errno);
    }
    position_ = moved;
    return moved;
}

std::int64_t FileStream::Position() {
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    return position_;
}

std::int64_t FileStream::Length() {
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    struct stat info {};
    // The length comes from the file itself, not from position_, so it sees writes made through
    // other descriptors.
    if (::fstat(fd_, &info) != 0) throwSystemError(errno);
    return info.st_size;
}

void FileStream::SetLength(std::int64_t length) {
    checkFailure(FileStreamOperation::SetLength);
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    if (!writes(access_)) throw IOException(L"Stream does not support writing.");
    if (length < 0) throw IOException(L"Non-negative number required.");
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) throwSystemError(errno);
    // Example: at position 100, SetLength(40) moves the position to 40, while growing the file
    // leaves the position where it is. This goes through Seek, so an armed Seek failure can fire
    // here too.
    if (Position() > length) Seek(length, SeekOrigin::Begin);
}

// Nothing is buffered, so this only checks for an armed failure and for a closed stream.
void FileStream::Flush() {
    checkFailure(FileStreamOperation::Flush);
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
}

void FileStream::Close() {
    if (fd_ < 0) return;
    if (syncOnClose_) {
        int synced;
        // fsync is retried on EINTR. Its error is saved before checkFailure runs the hook.
        do {
            synced = ::fsync(fd_);
        } while (synced != 0 && errno == EINTR);
        const int error = errno;
        try {
            // The armed Sync failure is checked after the real fsync. An armed failure or a real
            // fsync error closes the descriptor and throws, so the stream ends up closed either
            // way.
            checkFailure(FileStreamOperation::Sync);
        } catch (const IOException&) {
            ::close(fd_);
            fd_ = -1;
            throw;
        }
        if (synced != 0) {
            ::close(fd_);
            fd_ = -1;
            throwSystemError(error);
        }
    }
    // fd_ is cleared before close, so the stream counts as closed even if close or the armed Close
    // failure throws.
    const int fd = fd_;
    fd_ = -1;
    releaseSharing(linuxPath_, access_);
    const int closed = ::close(fd);
    const int error = errno;
    checkFailure(FileStreamOperation::Close);
    if (closed != 0) throwSystemError(error);
}

std::uint64_t FileStream::FileIndex() {
    if (fd_ < 0) throw IOException(L"Cannot access a closed file.");
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throwSystemError(errno);
    // Device major and minor numbers plus the inode number, the same inputs FileInfo::FileIndex
    // passes to fileIdentity, so both give one value for the same file.
    return fileIdentity(major(info.st_dev), minor(info.st_dev), info.st_ino);
}

bool FileStream::Exists(const std::wstring& windowsPath) {
    std::string linuxPath;
    if (!linuxPathOf(windowsPath, &linuxPath)) return false;
    struct stat info {};
    // stat follows links. A path that cannot be mapped, or that names a folder, gives false.
    return ::stat(linuxPath.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FileStream::FolderExists(const std::wstring& windowsPath) {
    std::string linuxPath;
    if (!linuxPathOf(windowsPath, &linuxPath)) return false;
    struct stat info {};
    return ::stat(linuxPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Lets FileReplacement check armed failures, such as RenameOver, for steps that FileStream does
// not perform itself.
void FileStream::failIfArmed(FileStreamOperation operation) { checkFailure(operation); }

void failFileStreamOperation(FileStreamOperation operation, std::uint32_t nthCall, const std::wstring& message,
                             bool fromThenOn) {
    std::lock_guard<std::mutex> lock(state().mutex);
    Failure& failure = state().failures[operation];
    // nthCall 0 is treated like 1. Arming an operation again replaces its earlier failure and
    // restarts the count.
    failure.callsLeft = nthCall > 0 ? nthCall - 1 : 0;
    failure.message = message;
    failure.fromThenOn = fromThenOn;
    failure.armed = true;
}

// Sharing records are kept. Only resetDesktop drops them.
void clearFileStreamFailures() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().failures.clear();
}

}  // namespace io
